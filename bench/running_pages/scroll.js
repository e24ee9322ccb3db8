// A long list of text rows, scrolled by script 7 px every animation frame
// from `load` on; back to the top at the end (about 90 s away at 60 fps).
"use strict";
(() => {
  const ROWS = 2000;
  const STEP_PX = 7;
  const words = ["invoice", "delivery", "Thursday", "warehouse", "returned",
                 "paid", "pending", "north", "account", "parcel", "signed",
                 "express"];
  const rows = document.createDocumentFragment();
  for (let i = 0; i < ROWS; i++) {
    const row = document.createElement("li");
    const text = [];
    for (let w = 0; w < 6 + i % 7; w++) {
      text.push(words[(i * 7 + w * 5) % words.length]);
    }
    row.textContent = `${i + 1}. ${text.join(" ")}`;
    rows.append(row);
  }
  document.getElementById("rows").append(rows);
  function step() {
    const end = document.documentElement.scrollHeight - innerHeight;
    if (scrollY >= end) {
      scrollTo(0, 0);
    } else {
      scrollBy(0, STEP_PX);
    }
    requestAnimationFrame(step);
  }
  window.addEventListener("load", () => requestAnimationFrame(step));
})();
