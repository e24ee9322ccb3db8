// 80 cards, each animated by CSS alone (transform and opacity, which a
// browser may run without the page's script or layout).
"use strict";
(() => {
  const cards = document.getElementById("cards");
  for (let i = 0; i < 80; i++) {
    const card = document.createElement("div");
    card.className = "card";
    card.textContent = `Card ${i + 1}`;
    card.style.background = `hsl(${(i * 37) % 360} 55% 42%)`;
    // Staggered, so that the cards are never all in one phase.
    card.style.animationDelay = `${-(i % 16) * 0.1}s`;
    cards.append(card);
  }
})();
