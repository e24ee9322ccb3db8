/*
 * Takes one native key event through up to three stages: the core's checks before the page, the
 * page itself, and the core's checks after it. What nobody has taken by then goes to the runtime's
 * own handling. The events given to the page land in the browser's record, and those left to the
 * runtime in InputRecords. Client code may close the browser along the way, so openness is checked
 * again before the last stage.
 */
#include "runtime/sim/keyboard.h"

#include <string>
#include <vector>

#include "include/internal/cef_keyboard_codes.h"
#include "runtime/core/keys.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/input_records.h"
#include "runtime/sim/popups.h"

namespace sim {

namespace {

void Log(BrowserImpl* browser, const std::string& event) {
  EventLog::Get().Add("browser " + std::to_string(browser->id()) + " " + event);
}

// The runtime's own command for a key-down, or empty.
std::string RuntimeAction(const CefKeyEvent& event) {
  // Releases and characters have no command, so pressing and releasing Ctrl+R gives one "reload",
  // not two.
  if (event.type != KEYEVENT_RAWKEYDOWN && event.type != KEYEVENT_KEYDOWN)
    return std::string();
  const bool control = event.modifiers & EVENTFLAG_CONTROL_DOWN;
  const bool shift = event.modifiers & EVENTFLAG_SHIFT_DOWN;
  const bool alt = event.modifiers & EVENTFLAG_ALT_DOWN;
  const int key = event.windows_key_code;
  // A letter's Windows key code is its upper-case ASCII code, with or without Shift, so comparing
  // with 'R' is enough.
  if (key == VKEY_F5 || (control && key == 'R'))
    return "reload";
  if (key == VKEY_F12 || (control && shift && (key == 'I' || key == 'J')))
    return "devtools";
  if (key == VKEY_F11)
    return "fullscreen";
  if (alt && key == VKEY_LEFT)
    return "back";
  if (alt && key == VKEY_RIGHT)
    return "forward";
  if (!control)
    return std::string();
  switch (key) {
    case 'P':
      return "print";
    case 'F':
      return "find";
    case 'S':
      return "save";
    case 'U':
      return "view-source";
    default:
      return std::string();
  }
}

void HandleInRuntime(BrowserImpl* browser, const CefKeyEvent& event) {
  const std::string action = RuntimeAction(event);
  // Recorded before the command runs, and also when there is none. Only "reload" and "devtools"
  // have an effect here; Ctrl+P, for example, just leaves a record and a log line with "print".
  InputRecords::Get().runtime_keys.push_back(
      RuntimeKeyRecord{browser->id(), event, action});
  Log(browser, "key handled by the runtime" +
                   (action.empty() ? std::string() : ": " + action));
  if (action == "reload")
    browser->Reload();
  else if (action == "devtools")
    ShowDevTools(browser);
}

}  // namespace

void DeliverKeyEvent(BrowserImpl* browser, const CefKeyEvent& event) {
  // Holds the browser through the handlers below, which may close it.
  CefRefPtr<BrowserImpl> keep(browser);
  if (!browser->IsOpen())
    return;
  const core::NativeKey key{event};
  const std::vector<CefKeyEvent> to_page = core::KeyBeforePage(*browser, key);
  // An empty list means that the key stops here: neither the page, nor KeyAfterPage, nor the
  // runtime gets it.
  if (to_page.empty())
    return;
  Log(browser, "page gets the key");
  auto& page_keys = browser->record().page_keys;
  page_keys.insert(page_keys.end(), to_page.begin(), to_page.end());
  FrameImpl* main = browser->main_frame();
  if (main && main->load().page.handles_keys)
    return;
  if (!core::KeyAfterPage(*browser, key) && browser->IsOpen())
    HandleInRuntime(browser, event);
}

}  // namespace sim
