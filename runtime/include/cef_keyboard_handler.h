// Key events before and after the page sees them.

#ifndef CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_
#define CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/internal/cef_types.h"

// The platform's own event record; opaque to handlers.
using CefEventHandle = void*;

// One press of a key, on every engine:
//  1. OnPreKeyEvent(KEYEVENT_RAWKEYDOWN). True consumes the press: the page
//     gets neither the key-down nor its character, no KEYEVENT_CHAR
//     follows, and nobody hears of the press after the page.
//  2. When the press types a character (`character` is not 0 and Control is
//     not held, unless Alt is too: a shortcut types nothing),
//     OnPreKeyEvent(KEYEVENT_CHAR) with the same fields. True consumes the
//     character and, as the page gets a key-down and its character
//     together, the key-down with it: the page gets nothing of the press.
//  3. The page gets the key-down and its character.
//  4. When the page left the press unhandled: OnKeyEvent(KEYEVENT_RAWKEYDOWN),
//     then, when false, the Views window delegate's OnKeyEvent of the window
//     that holds the browser at that moment; when that is false too, the
//     runtime's own handling of the key. The character is not reported
//     after the page.
// Its release is a key event of its own, asked about even when its press
// was consumed: OnPreKeyEvent(KEYEVENT_KEYUP), true keeping it from the
// page. Nobody hears of a release after the page, and the runtime's own
// handling has none. A modifier key (Control, Shift, Alt) is a
// key like any other, whose own flag is in `modifiers` from its press on
// and no longer in its release. Each event is asked about once, in this
// order, on the UI thread; the runtime never sends KEYEVENT_KEYDOWN for a
// press of its own.
class CefKeyboardHandler : public virtual CefBaseRefCounted {
 public:
  // Called before the page sees `event`. Returning true consumes it.
  virtual bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                             const CefKeyEvent& event,
                             CefEventHandle os_event,
                             bool* is_keyboard_shortcut) {
    return false;
  }
  // Called for an event the page left unhandled. Returning true stops the
  // runtime's own handling of it.
  virtual bool OnKeyEvent(CefRefPtr<CefBrowser> browser,
                          const CefKeyEvent& event,
                          CefEventHandle os_event) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_
