#include "runtime/core/keys.h"

#include "runtime/core/browser.h"
#include "runtime/core/browser_view.h"
#include "runtime/core/window.h"

namespace core {

bool TypesCharacter(const CefKeyEvent& press) {
  const bool control = press.modifiers & EVENTFLAG_CONTROL_DOWN;
  const bool alt = press.modifiers & EVENTFLAG_ALT_DOWN;
  return press.character != 0 && (!control || alt);
}

std::vector<CefKeyEvent> KeyEventsOf(const CefKeyEvent& key) {
  std::vector<CefKeyEvent> events = {key};
  if (key.type == KEYEVENT_RAWKEYDOWN && TypesCharacter(key)) {
    CefKeyEvent character = key;
    character.type = KEYEVENT_CHAR;
    events.push_back(character);
  }
  return events;
}

std::vector<CefKeyEvent> KeyBeforePage(Browser& browser, const NativeKey& key) {
  CefRefPtr<Browser> keep(&browser);
  std::vector<CefKeyEvent> events = KeyEventsOf(key.event);
  CefRefPtr<CefKeyboardHandler> handler = browser.KeyboardHandler();
  if (!handler)
    return events;
  for (const CefKeyEvent& event : events) {
    bool is_keyboard_shortcut = false;
    // The page gets a press and its character together: a consumed
    // key-down takes its character with it, and a consumed character the
    // key-down the page would otherwise get without it.
    if (handler->OnPreKeyEvent(keep, event, key.os_event,
                               &is_keyboard_shortcut)) {
      browser.Trace("OnPreKeyEvent -> true");
      return {};
    }
    // A client may close the browser from its handler.
    if (!browser.IsOpen())
      return {};
  }
  return events;
}

bool KeyAfterPage(Browser& browser, const NativeKey& key) {
  CefRefPtr<Browser> keep(&browser);
  // WebKit hands back no release the page saw, so nobody hears of a
  // release after the page on any engine; none carries an action of the
  // runtime's either.
  if (key.event.type == KEYEVENT_KEYUP)
    return true;
  if (!browser.IsOpen())
    return false;
  if (CefRefPtr<CefKeyboardHandler> handler = browser.KeyboardHandler();
      handler && handler->OnKeyEvent(keep, key.event, key.os_event)) {
    browser.Trace("OnKeyEvent -> true");
    return true;
  }
  // Asked at the time of the key: the view may have moved since the
  // browser was made.
  CefRefPtr<Window> window =
      browser.view() ? browser.view()->window() : nullptr;
  if (window && window->OnUnhandledKeyEvent(key.event)) {
    browser.Trace("window OnKeyEvent -> true");
    return true;
  }
  return false;
}

}  // namespace core
