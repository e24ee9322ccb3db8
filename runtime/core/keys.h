// The key protocol (include/cef_keyboard_handler.h), once for every engine:
// which events a native key event becomes, in which order the client and
// the Views window delegate hear of them, and what consuming one does to
// the rest. An engine reports each native key event twice, before the page
// and after a page that left it unhandled, and performs only the native
// step the answer names: keeping the event from the page, or from the
// runtime's own handling.

#ifndef TESSERA_RUNTIME_CORE_KEYS_H_
#define TESSERA_RUNTIME_CORE_KEYS_H_

#include <vector>

#include "include/cef_keyboard_handler.h"
#include "include/internal/cef_types.h"

namespace core {

class Browser;

// A native key event, as the runtime reports it. Its type names what the
// window system delivered: KEYEVENT_RAWKEYDOWN a key's press,
// KEYEVENT_KEYUP its release, KEYEVENT_KEYDOWN a press the platform already
// joined with its character, KEYEVENT_CHAR a character without a press of
// its own (an input method's).
struct NativeKey {
  CefKeyEvent event;
  CefEventHandle os_event = nullptr;
};

// Whether a press types a character, and so is followed by KEYEVENT_CHAR:
// it has one, and Control is not held without Alt (a shortcut types
// nothing; Control with Alt is AltGr on Windows).
bool TypesCharacter(const CefKeyEvent& press);

// The events `key` stands for, in the order the client hears of them:
// KEYEVENT_RAWKEYDOWN then, when it types one, KEYEVENT_CHAR for a press;
// the native event alone otherwise.
std::vector<CefKeyEvent> KeyEventsOf(const CefKeyEvent& key);

// Before the page: asks OnPreKeyEvent about each event of `key` in order.
// Returns the events the page gets, none when the client consumed one of
// them: the engine then keeps the whole native event from the page.
std::vector<CefKeyEvent> KeyBeforePage(Browser& browser, const NativeKey& key);

// The page left `key` unhandled: OnKeyEvent, then the Views window
// delegate's OnKeyEvent of the window that holds the browser now, with the
// native event alone; a release is asked about before the page only. True
// when one of them handled it, and for every release: the engine skips its
// own handling of the key.
bool KeyAfterPage(Browser& browser, const NativeKey& key);

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_KEYS_H_
