const end = Date.now() + 90 * 60 * 1000;
function tick() {
  const left = Math.max(0, end - Date.now()) / 1000;
  document.getElementById("clock").textContent =
      Math.floor(left / 60) + " min " + Math.floor(left % 60) + " s left";
}
tick();
setInterval(tick, 1000);
document.getElementById("submit").addEventListener("click", () => {
  fetch("/answers", {method: "POST", body: new FormData()});
});
window.addEventListener("load", () => {
  fetch("/loaded", {cache: "no-store"});
  // Two frames after the load event the page has been painted at least once.
  requestAnimationFrame(() => requestAnimationFrame(() => {
    fetch("/painted", {cache: "no-store"});
  }));
});
