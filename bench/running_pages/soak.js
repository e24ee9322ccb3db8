// One link of the soak's chain: on load the page replaces itself with the
// other soak page, one step further (?n=). At a hold (n == next) it stays
// and asks the origin, every 200 ms, whether to go on: the origin answers
// "go <next hold>" once it has read the memory, or once this is the page
// reloaded after the origin's script killed the web process ("load" tells
// one load of the page from the next). The origin decides every hold.
"use strict";
(() => {
  const query = new URLSearchParams(location.search);
  const n = Number(query.get("n") || 0);
  const next = Number(query.get("next") || 0);
  const load = Math.random().toString(36).slice(2);
  const other = location.pathname === "/soak-b.html" ? "/soak-a.html"
                                                      : "/soak-b.html";
  function goOn(nextHold) {
    location.replace(`${other}?n=${n + 1}&next=${nextHold}`);
  }
  async function hold() {
    try {
      const answer = await (await fetch(`/hold?n=${n}&load=${load}`,
                                        {cache: "no-store"})).text();
      if (answer.startsWith("go ")) {
        goOn(Number(answer.slice(3)));
        return;
      }
    } catch (error) {
      // The origin answers again at the next ask.
    }
    setTimeout(hold, 200);
  }
  window.addEventListener("load", () => {
    // After the load event has finished, not within it.
    setTimeout(n === next ? hold : () => goOn(next), 0);
  });
})();
