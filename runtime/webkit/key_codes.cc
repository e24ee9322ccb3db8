/*
 * Translates GDK key values and modifier masks into the virtual-key codes and event flags of the
 * runtime's key events. Runs of consecutive key values are converted by offset, and the remaining
 * keys are looked up in a table. The flags come from two sides: the modifiers held according to a
 * GDK state, and the modifier a key is in itself, which a caller can add to or take from that
 * state. The functions keep no state, and a key value they don't know yields 0.
 */
#include "runtime/webkit/key_codes.h"

#include <gdk/gdkkeysyms.h>

#include "include/internal/cef_keyboard_codes.h"
#include "include/internal/cef_types.h"

namespace wk {

namespace {

// One row of the lookup table. Several key values may share a code, as Return and the keypad's
// Enter do, so the table can't be read backwards to find a key.
struct KeyCode {
  guint keyval;
  int windows_key_code;
};

// Keys outside the contiguous ranges handled in WindowsKeyCodeFromKeyval.
constexpr KeyCode kKeyCodes[] = {
    {GDK_KEY_BackSpace, VKEY_BACK},
    {GDK_KEY_Tab, VKEY_TAB},
    {GDK_KEY_ISO_Left_Tab, VKEY_TAB},
    {GDK_KEY_KP_Tab, VKEY_TAB},
    {GDK_KEY_Clear, VKEY_CLEAR},
    {GDK_KEY_KP_Begin, VKEY_CLEAR},
    {GDK_KEY_Return, VKEY_RETURN},
    {GDK_KEY_KP_Enter, VKEY_RETURN},
    {GDK_KEY_Shift_L, VKEY_SHIFT},
    {GDK_KEY_Shift_R, VKEY_SHIFT},
    {GDK_KEY_Control_L, VKEY_CONTROL},
    {GDK_KEY_Control_R, VKEY_CONTROL},
    {GDK_KEY_Alt_L, VKEY_MENU},
    {GDK_KEY_Alt_R, VKEY_MENU},
    {GDK_KEY_Meta_L, VKEY_MENU},
    {GDK_KEY_Meta_R, VKEY_MENU},
    {GDK_KEY_ISO_Level3_Shift, VKEY_MENU},
    {GDK_KEY_Pause, VKEY_PAUSE},
    {GDK_KEY_Caps_Lock, VKEY_CAPITAL},
    {GDK_KEY_Escape, VKEY_ESCAPE},
    {GDK_KEY_space, VKEY_SPACE},
    {GDK_KEY_KP_Space, VKEY_SPACE},
    {GDK_KEY_Page_Up, VKEY_PRIOR},
    {GDK_KEY_KP_Page_Up, VKEY_PRIOR},
    {GDK_KEY_Page_Down, VKEY_NEXT},
    {GDK_KEY_KP_Page_Down, VKEY_NEXT},
    {GDK_KEY_End, VKEY_END},
    {GDK_KEY_KP_End, VKEY_END},
    {GDK_KEY_Home, VKEY_HOME},
    {GDK_KEY_KP_Home, VKEY_HOME},
    {GDK_KEY_Left, VKEY_LEFT},
    {GDK_KEY_KP_Left, VKEY_LEFT},
    {GDK_KEY_Up, VKEY_UP},
    {GDK_KEY_KP_Up, VKEY_UP},
    {GDK_KEY_Right, VKEY_RIGHT},
    {GDK_KEY_KP_Right, VKEY_RIGHT},
    {GDK_KEY_Down, VKEY_DOWN},
    {GDK_KEY_KP_Down, VKEY_DOWN},
    {GDK_KEY_Select, VKEY_SELECT},
    {GDK_KEY_Execute, VKEY_EXECUTE},
    {GDK_KEY_Print, VKEY_SNAPSHOT},
    {GDK_KEY_Sys_Req, VKEY_SNAPSHOT},
    {GDK_KEY_Insert, VKEY_INSERT},
    {GDK_KEY_KP_Insert, VKEY_INSERT},
    {GDK_KEY_Delete, VKEY_DELETE},
    {GDK_KEY_KP_Delete, VKEY_DELETE},
    {GDK_KEY_Help, VKEY_HELP},
    {GDK_KEY_Super_L, VKEY_LWIN},
    {GDK_KEY_Super_R, VKEY_RWIN},
    {GDK_KEY_Menu, VKEY_APPS},
    {GDK_KEY_KP_Multiply, VKEY_MULTIPLY},
    {GDK_KEY_KP_Add, VKEY_ADD},
    {GDK_KEY_KP_Separator, VKEY_SEPARATOR},
    {GDK_KEY_KP_Subtract, VKEY_SUBTRACT},
    {GDK_KEY_KP_Decimal, VKEY_DECIMAL},
    {GDK_KEY_KP_Divide, VKEY_DIVIDE},
    {GDK_KEY_Num_Lock, VKEY_NUMLOCK},
    {GDK_KEY_Scroll_Lock, VKEY_SCROLL},
    {GDK_KEY_Back, VKEY_BROWSER_BACK},
    {GDK_KEY_Forward, VKEY_BROWSER_FORWARD},
    {GDK_KEY_Reload, VKEY_BROWSER_REFRESH},
    {GDK_KEY_Stop, VKEY_BROWSER_STOP},
    {GDK_KEY_Search, VKEY_BROWSER_SEARCH},
    {GDK_KEY_Favorites, VKEY_BROWSER_FAVORITES},
    {GDK_KEY_HomePage, VKEY_BROWSER_HOME},
    {GDK_KEY_AudioMute, VKEY_VOLUME_MUTE},
    {GDK_KEY_AudioLowerVolume, VKEY_VOLUME_DOWN},
    {GDK_KEY_AudioRaiseVolume, VKEY_VOLUME_UP},
    {GDK_KEY_AudioNext, VKEY_MEDIA_NEXT_TRACK},
    {GDK_KEY_AudioPrev, VKEY_MEDIA_PREV_TRACK},
    {GDK_KEY_AudioStop, VKEY_MEDIA_STOP},
    {GDK_KEY_AudioPlay, VKEY_MEDIA_PLAY_PAUSE},
    {GDK_KEY_semicolon, VKEY_OEM_1},
    {GDK_KEY_equal, VKEY_OEM_PLUS},
    {GDK_KEY_comma, VKEY_OEM_COMMA},
    {GDK_KEY_minus, VKEY_OEM_MINUS},
    {GDK_KEY_period, VKEY_OEM_PERIOD},
    {GDK_KEY_slash, VKEY_OEM_2},
    {GDK_KEY_grave, VKEY_OEM_3},
    {GDK_KEY_bracketleft, VKEY_OEM_4},
    {GDK_KEY_backslash, VKEY_OEM_5},
    {GDK_KEY_bracketright, VKEY_OEM_6},
    {GDK_KEY_apostrophe, VKEY_OEM_7},
    {GDK_KEY_less, VKEY_OEM_102},
};

// Both ends are included. The offset arithmetic of the callers holds only where GDK's values and
// the virtual-key codes both run without gaps.
bool InRange(guint keyval, guint first, guint last) {
  return keyval >= first && keyval <= last;
}

}  // namespace

// Expects the key value without modifiers. Shifted punctuation such as the exclamation mark has no
// row and gives 0, whereas the unshifted 1 gives VKEY_0 + 1.
int WindowsKeyCodeFromKeyval(guint keyval) {
  // Lower and upper case land on the same code: both c and C are 2 past the start of their range
  // and give VKEY_A + 2.
  if (InRange(keyval, GDK_KEY_a, GDK_KEY_z))
    return VKEY_A + static_cast<int>(keyval - GDK_KEY_a);
  if (InRange(keyval, GDK_KEY_A, GDK_KEY_Z))
    return VKEY_A + static_cast<int>(keyval - GDK_KEY_A);
  if (InRange(keyval, GDK_KEY_0, GDK_KEY_9))
    return VKEY_0 + static_cast<int>(keyval - GDK_KEY_0);
  if (InRange(keyval, GDK_KEY_F1, GDK_KEY_F24))
    return VKEY_F1 + static_cast<int>(keyval - GDK_KEY_F1);
  // Keypad digits get codes of their own, apart from the digit row: GDK_KEY_KP_5 gives
  // VKEY_NUMPAD0 + 5. With Num Lock off the same keys produce values such as GDK_KEY_KP_Home,
  // which the table maps to the plain navigation codes.
  if (InRange(keyval, GDK_KEY_KP_0, GDK_KEY_KP_9))
    return VKEY_NUMPAD0 + static_cast<int>(keyval - GDK_KEY_KP_0);
  for (const KeyCode& key : kKeyCodes) {
    // The first match wins, so a second row for the same key value would have no effect.
    if (key.keyval == keyval)
      return key.windows_key_code;
  }
  return 0;
}

// Each mask is tested by itself, so the flags add up: Shift and Control held with the first button
// down give three flags. Nothing here tells left from right, since the state doesn't say which
// side is held.
uint32_t EventFlagsFromState(GdkModifierType state) {
  uint32_t flags = EVENTFLAG_NONE;
  if (state & GDK_SHIFT_MASK)
    flags |= EVENTFLAG_SHIFT_DOWN;
  if (state & GDK_LOCK_MASK)
    flags |= EVENTFLAG_CAPS_LOCK_ON;
  if (state & GDK_CONTROL_MASK)
    flags |= EVENTFLAG_CONTROL_DOWN;
  if (state & GDK_ALT_MASK)
    flags |= EVENTFLAG_ALT_DOWN;
  // Super and Meta share one flag, so holding both looks the same as holding either.
  if (state & (GDK_SUPER_MASK | GDK_META_MASK))
    flags |= EVENTFLAG_COMMAND_DOWN;
  if (state & GDK_BUTTON1_MASK)
    flags |= EVENTFLAG_LEFT_MOUSE_BUTTON;
  if (state & GDK_BUTTON2_MASK)
    flags |= EVENTFLAG_MIDDLE_MOUSE_BUTTON;
  if (state & GDK_BUTTON3_MASK)
    flags |= EVENTFLAG_RIGHT_MOUSE_BUTTON;
  return flags;
}

// Works from the key value alone, so it can name the side that the state leaves out. BuildKeyEvent
// adds these flags on a press and clears them on a release.
uint32_t OwnModifierFlags(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Shift_L:
      return EVENTFLAG_SHIFT_DOWN | EVENTFLAG_IS_LEFT;
    case GDK_KEY_Shift_R:
      return EVENTFLAG_SHIFT_DOWN | EVENTFLAG_IS_RIGHT;
    case GDK_KEY_Control_L:
      return EVENTFLAG_CONTROL_DOWN | EVENTFLAG_IS_LEFT;
    case GDK_KEY_Control_R:
      return EVENTFLAG_CONTROL_DOWN | EVENTFLAG_IS_RIGHT;
    case GDK_KEY_Alt_L:
    // A Meta key counts as Alt, matching its VKEY_MENU row in the table.
    case GDK_KEY_Meta_L:
      return EVENTFLAG_ALT_DOWN | EVENTFLAG_IS_LEFT;
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_R:
      return EVENTFLAG_ALT_DOWN | EVENTFLAG_IS_RIGHT;
    case GDK_KEY_ISO_Level3_Shift:
      // Carries no side flag, as this key value doesn't tell one.
      return EVENTFLAG_ALTGR_DOWN;
    case GDK_KEY_Super_L:
      return EVENTFLAG_COMMAND_DOWN | EVENTFLAG_IS_LEFT;
    case GDK_KEY_Super_R:
      return EVENTFLAG_COMMAND_DOWN | EVENTFLAG_IS_RIGHT;
    default:
      return EVENTFLAG_NONE;
  }
}

// The range takes in the keypad's digits, operators, Enter and navigation keys, so GDK_KEY_KP_Home
// is a keypad key and GDK_KEY_Home is not. Num Lock lies just below the range.
bool IsKeypadKeyval(guint keyval) {
  return InRange(keyval, GDK_KEY_KP_Space, GDK_KEY_KP_Equal);
}

}  // namespace wk
