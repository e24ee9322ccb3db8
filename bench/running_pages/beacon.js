// Tells the origin that the page has loaded, and whether a caret can
// blink: a text field has the focus, in a window that has the keyboard.
"use strict";
window.addEventListener("load", () => {
  const field = document.activeElement;
  const caret = document.hasFocus() && field !== null &&
                (field.tagName === "INPUT" || field.tagName === "TEXTAREA");
  fetch(`/loaded?caret=${caret ? 1 : 0}`, {cache: "no-store"});
});
