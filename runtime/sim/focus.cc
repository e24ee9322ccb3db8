#include "runtime/sim/focus.h"

#include <string>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/registry.h"

namespace sim {

Focus& Focus::Get() {
  static Focus* const focus = new Focus();
  return *focus;
}

void Focus::Give(BrowserImpl* browser) {
  if (!browser->IsOpen() || focused_browser_ == browser->id())
    return;
  CefRefPtr<BrowserImpl> keep(browser);
  const std::string name = "browser " + std::to_string(browser->id());
  auto handler = browser->FocusHandler();
  if (handler && handler->OnSetFocus(browser, FOCUS_SOURCE_SYSTEM)) {
    EventLog::Get().Add(name + " OnSetFocus -> true");
    return;
  }
  EventLog::Get().Add(name + " OnSetFocus -> false");
  TakeAway();
  focused_browser_ = browser->id();
  browser->record().has_focus = true;
  ++browser->record().focus_gains;
  EventLog::Get().Add(name + " OnGotFocus");
  if (handler)
    handler->OnGotFocus(browser);
}

void Focus::Remove(BrowserImpl* browser) {
  if (focused_browser_ == browser->id())
    TakeAway();
}

void Focus::TakeAway() {
  if (focused_browser_ == 0)
    return;
  if (auto record = Registry::Get().FindBrowserRecord(focused_browser_))
    record->has_focus = false;
  focused_browser_ = 0;
}

}  // namespace sim
