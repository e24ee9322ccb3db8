#include "runtime/webkit/key_event.h"

#include "runtime/webkit/key_codes.h"

namespace wk {

namespace {

// One UTF-16 code unit, or 0 for a key that produces no character or one
// outside the Basic Multilingual Plane.
char16_t CharacterOf(guint keyval) {
  const gunichar character = gdk_keyval_to_unicode(keyval);
  return character <= 0xFFFF ? static_cast<char16_t>(character) : 0;
}

}  // namespace

CefKeyEvent BuildKeyEvent(cef_key_event_type_t type, const KeyData& key) {
  CefKeyEvent event;
  event.type = type;

  // X reports the state before the event: a modifier key's own press is
  // not in it yet and its release still is. Windows counts the key itself
  // on the press.
  uint32_t modifiers = EventFlagsFromState(key.state);
  const uint32_t own = OwnModifierFlags(key.unmodified_keyval);
  if (type == KEYEVENT_KEYUP)
    modifiers &= ~own;
  else
    modifiers |= own;
  if (IsKeypadKeyval(key.keyval))
    modifiers |= EVENTFLAG_IS_KEY_PAD;
  event.modifiers = modifiers;

  event.windows_key_code = WindowsKeyCodeFromKeyval(key.unmodified_keyval);
  if (event.windows_key_code == 0)
    event.windows_key_code = WindowsKeyCodeFromKeyval(key.keyval);
  event.native_key_code = static_cast<int>(key.hardware_keycode);
  // Windows makes a key pressed with Alt (and no Control) a system key.
  event.is_system_key =
      (modifiers & EVENTFLAG_ALT_DOWN) && !(modifiers & EVENTFLAG_CONTROL_DOWN);
  event.character = CharacterOf(key.keyval);
  event.unmodified_character = CharacterOf(key.unmodified_keyval);
  return event;
}

}  // namespace wk
