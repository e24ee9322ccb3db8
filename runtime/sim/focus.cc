/*
 * Holds the id of the one focused browser, 0 for none, and notifies the browser that loses the
 * focus to another or through TakeAway.
 */
#include "runtime/sim/focus.h"

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/registry.h"

namespace sim {

Focus& Focus::Get() {
  static Focus* const focus = new Focus();
  return *focus;
}

void Focus::MovedTo(BrowserImpl* browser) {
  if (focused_browser_ == browser->id())
    return;
  TakeAway();
  focused_browser_ = browser->id();
}

void Focus::LeftFrom(BrowserImpl* browser) {
  if (focused_browser_ == browser->id())
    focused_browser_ = 0;
}

void Focus::TakeAway() {
  if (focused_browser_ == 0)
    return;
  const int previous = focused_browser_;
  // Cleared before the callback, so that a LeftFrom made during OnFocusLeft finds nothing to
  // change.
  focused_browser_ = 0;
  if (BrowserImpl* browser = Registry::Get().FindBrowser(previous))
    browser->OnFocusLeft();
}

}  // namespace sim
