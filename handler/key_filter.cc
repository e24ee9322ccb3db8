/*
 * Judges a key event by its own fields alone, keeping no state between calls. The event type is
 * tested first, then single keys by Windows or native code, then combinations with modifiers; the
 * first match decides.
 */
#include "handler/key_filter.h"

#include "include/internal/cef_keyboard_codes.h"

namespace {

// X11 keysyms, as native codes report them on Linux.
constexpr int kXkF1 = 0xFFBE;
constexpr int kXkF7 = 0xFFC4;
constexpr int kXkF12 = 0xFFC9;
constexpr int kXkPrint = 0xFF61;
constexpr int kXkInsert = 0xFF63;

// Native codes blocked as bare numbers, whichever platform reports them.
constexpr int kNativeCode7B = 0x7B;
constexpr int kNativeCode7A = 0x7A;
constexpr int kNativeCode76 = 0x76;

bool IsBlockedWindowsKeyCode(int code) {
  return code == VKEY_F12 || code == VKEY_F1 || code == VKEY_F7 ||
         code == VKEY_SNAPSHOT;
}

// Checked independently of the Windows code: a match here blocks the key whatever windows_key_code
// holds.
bool IsBlockedNativeKeyCode(int code) {
  return code == kXkF12 || code == kXkF1 || code == kXkF7 || code == kXkPrint ||
         code == kXkInsert || code == kNativeCode7B || code == kNativeCode7A ||
         code == kNativeCode76;
}

// All bits in `flags` must be set, while extra ones do no harm: Command+Shift+Alt still counts as
// Command+Shift.
bool HasModifiers(const CefKeyEvent& event, uint32_t flags) {
  return (event.modifiers & flags) == flags;
}

}  // namespace

bool IsBlockedKeyEvent(const CefKeyEvent& event) {
  if (event.type != KEYEVENT_RAWKEYDOWN && event.type != KEYEVENT_KEYDOWN)
    return false;

  if (IsBlockedWindowsKeyCode(event.windows_key_code) ||
      IsBlockedNativeKeyCode(event.native_key_code)) {
    return true;
  }
  // Control is enough by itself, so Control+Shift+S already stops here and the next test matters
  // only without Control.
  if (HasModifiers(event, EVENTFLAG_CONTROL_DOWN))
    return true;
  if (HasModifiers(event, EVENTFLAG_SHIFT_DOWN) &&
      event.windows_key_code == VKEY_S) {
    return true;
  }
  // Screenshot shortcuts where a Command key exists.
  return HasModifiers(event, EVENTFLAG_COMMAND_DOWN | EVENTFLAG_SHIFT_DOWN) &&
         (event.character == u'3' || event.character == u'4');
}
