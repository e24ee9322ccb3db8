// 300 shapes drawn anew on a 2D canvas every animation frame; where each
// shape is follows from the frame's time alone, so every browser draws the
// same scene for the same moment.
"use strict";
(() => {
  const SHAPES = 300;
  const canvas = document.getElementById("shapes");
  const context = canvas.getContext("2d");
  const width = canvas.width;
  const height = canvas.height;
  const colours = ["#c0392b", "#2471a3", "#229954", "#d68910", "#7d3c98",
                   "#17a589"];
  function draw(now) {
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, width, height);
    const t = now / 1000;
    for (let i = 0; i < SHAPES; i++) {
      const speed = 0.3 + (i % 11) * 0.07;
      const x = width / 2 + Math.cos(t * speed + i * 1.7) * (width / 2 - 24);
      const y = height / 2 + Math.sin(t * speed * 1.3 + i * 2.3) *
                (height / 2 - 24);
      const size = 8 + (i % 5) * 4;
      context.fillStyle = colours[i % colours.length];
      context.globalAlpha = 0.5 + (i % 4) * 0.15;
      switch (i % 3) {
        case 0:
          context.fillRect(x - size / 2, y - size / 2, size, size);
          break;
        case 1:
          context.beginPath();
          context.arc(x, y, size / 2, 0, 2 * Math.PI);
          context.fill();
          break;
        default:
          context.beginPath();
          context.moveTo(x, y - size / 2);
          context.lineTo(x + size / 2, y + size / 2);
          context.lineTo(x - size / 2, y + size / 2);
          context.closePath();
          context.fill();
      }
    }
    context.globalAlpha = 1;
    requestAnimationFrame(draw);
  }
  requestAnimationFrame(draw);
})();
