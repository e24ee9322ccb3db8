// The measurement window of the moving pages: 1 s after `load` (the page
// has settled into its animation), every animation frame for 5 s. The
// window's ends reach the origin as requests, so that it reads the
// browser's CPU time at the same moments.
"use strict";
const WINDOW_DELAY_MS = 1000;
const WINDOW_MS = 5000;
const LONG_FRAME_MS = 50;

window.addEventListener("load", () => {
  setTimeout(() => {
    const start = performance.now();
    fetch("/window-start", {cache: "no-store"});
    let frames = 0;
    let longFrames = 0;
    let longest = 0;
    let previous = start;
    function frame(now) {
      frames++;
      const gap = now - previous;
      if (gap > LONG_FRAME_MS) longFrames++;
      longest = Math.max(longest, gap);
      previous = now;
      if (now - start < WINDOW_MS) {
        requestAnimationFrame(frame);
        return;
      }
      const ms = now - start;
      fetch(`/window-end?fps=${(frames * 1000 / ms).toFixed(2)}` +
            `&long=${longFrames}&frames=${frames}&ms=${ms.toFixed(1)}` +
            `&longest=${longest.toFixed(1)}`, {cache: "no-store"});
    }
    requestAnimationFrame(frame);
  }, WINDOW_DELAY_MS);
});
