#include "runtime/webkit/key_codes.h"

#include <gdk/gdkkeysyms.h>

#include "include/internal/cef_types.h"

namespace wk {

namespace {

struct KeyCode {
  guint keyval;
  int windows_key_code;
};

// Keys outside the contiguous ranges handled in WindowsKeyCodeFromKeyval.
constexpr KeyCode kKeyCodes[] = {
    {GDK_KEY_BackSpace, 0x08},
    {GDK_KEY_Tab, 0x09},
    {GDK_KEY_ISO_Left_Tab, 0x09},
    {GDK_KEY_KP_Tab, 0x09},
    {GDK_KEY_Clear, 0x0C},
    {GDK_KEY_KP_Begin, 0x0C},
    {GDK_KEY_Return, 0x0D},
    {GDK_KEY_KP_Enter, 0x0D},
    {GDK_KEY_Shift_L, 0x10},
    {GDK_KEY_Shift_R, 0x10},
    {GDK_KEY_Control_L, 0x11},
    {GDK_KEY_Control_R, 0x11},
    {GDK_KEY_Alt_L, 0x12},
    {GDK_KEY_Alt_R, 0x12},
    {GDK_KEY_Meta_L, 0x12},
    {GDK_KEY_Meta_R, 0x12},
    {GDK_KEY_ISO_Level3_Shift, 0x12},
    {GDK_KEY_Pause, 0x13},
    {GDK_KEY_Caps_Lock, 0x14},
    {GDK_KEY_Escape, 0x1B},
    {GDK_KEY_space, 0x20},
    {GDK_KEY_KP_Space, 0x20},
    {GDK_KEY_Page_Up, 0x21},
    {GDK_KEY_KP_Page_Up, 0x21},
    {GDK_KEY_Page_Down, 0x22},
    {GDK_KEY_KP_Page_Down, 0x22},
    {GDK_KEY_End, 0x23},
    {GDK_KEY_KP_End, 0x23},
    {GDK_KEY_Home, 0x24},
    {GDK_KEY_KP_Home, 0x24},
    {GDK_KEY_Left, 0x25},
    {GDK_KEY_KP_Left, 0x25},
    {GDK_KEY_Up, 0x26},
    {GDK_KEY_KP_Up, 0x26},
    {GDK_KEY_Right, 0x27},
    {GDK_KEY_KP_Right, 0x27},
    {GDK_KEY_Down, 0x28},
    {GDK_KEY_KP_Down, 0x28},
    {GDK_KEY_Select, 0x29},
    {GDK_KEY_Execute, 0x2B},
    {GDK_KEY_Print, 0x2C},
    {GDK_KEY_Sys_Req, 0x2C},
    {GDK_KEY_Insert, 0x2D},
    {GDK_KEY_KP_Insert, 0x2D},
    {GDK_KEY_Delete, 0x2E},
    {GDK_KEY_KP_Delete, 0x2E},
    {GDK_KEY_Help, 0x2F},
    {GDK_KEY_Super_L, 0x5B},
    {GDK_KEY_Super_R, 0x5C},
    {GDK_KEY_Menu, 0x5D},
    {GDK_KEY_KP_Multiply, 0x6A},
    {GDK_KEY_KP_Add, 0x6B},
    {GDK_KEY_KP_Separator, 0x6C},
    {GDK_KEY_KP_Subtract, 0x6D},
    {GDK_KEY_KP_Decimal, 0x6E},
    {GDK_KEY_KP_Divide, 0x6F},
    {GDK_KEY_Num_Lock, 0x90},
    {GDK_KEY_Scroll_Lock, 0x91},
    {GDK_KEY_Back, 0xA6},
    {GDK_KEY_Forward, 0xA7},
    {GDK_KEY_Reload, 0xA8},
    {GDK_KEY_Stop, 0xA9},
    {GDK_KEY_Search, 0xAA},
    {GDK_KEY_Favorites, 0xAB},
    {GDK_KEY_HomePage, 0xAC},
    {GDK_KEY_AudioMute, 0xAD},
    {GDK_KEY_AudioLowerVolume, 0xAE},
    {GDK_KEY_AudioRaiseVolume, 0xAF},
    {GDK_KEY_AudioNext, 0xB0},
    {GDK_KEY_AudioPrev, 0xB1},
    {GDK_KEY_AudioStop, 0xB2},
    {GDK_KEY_AudioPlay, 0xB3},
    {GDK_KEY_semicolon, 0xBA},
    {GDK_KEY_equal, 0xBB},
    {GDK_KEY_comma, 0xBC},
    {GDK_KEY_minus, 0xBD},
    {GDK_KEY_period, 0xBE},
    {GDK_KEY_slash, 0xBF},
    {GDK_KEY_grave, 0xC0},
    {GDK_KEY_bracketleft, 0xDB},
    {GDK_KEY_backslash, 0xDC},
    {GDK_KEY_bracketright, 0xDD},
    {GDK_KEY_apostrophe, 0xDE},
    {GDK_KEY_less, 0xE2},
};

bool InRange(guint keyval, guint first, guint last) {
  return keyval >= first && keyval <= last;
}

}  // namespace

int WindowsKeyCodeFromKeyval(guint keyval) {
  if (InRange(keyval, GDK_KEY_a, GDK_KEY_z))
    return 0x41 + static_cast<int>(keyval - GDK_KEY_a);
  if (InRange(keyval, GDK_KEY_A, GDK_KEY_Z))
    return 0x41 + static_cast<int>(keyval - GDK_KEY_A);
  if (InRange(keyval, GDK_KEY_0, GDK_KEY_9))
    return 0x30 + static_cast<int>(keyval - GDK_KEY_0);
  if (InRange(keyval, GDK_KEY_F1, GDK_KEY_F24))
    return 0x70 + static_cast<int>(keyval - GDK_KEY_F1);
  if (InRange(keyval, GDK_KEY_KP_0, GDK_KEY_KP_9))
    return 0x60 + static_cast<int>(keyval - GDK_KEY_KP_0);
  for (const KeyCode& key : kKeyCodes) {
    if (key.keyval == keyval)
      return key.windows_key_code;
  }
  return 0;
}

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
    case GDK_KEY_Meta_L:
      return EVENTFLAG_ALT_DOWN | EVENTFLAG_IS_LEFT;
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_R:
      return EVENTFLAG_ALT_DOWN | EVENTFLAG_IS_RIGHT;
    case GDK_KEY_ISO_Level3_Shift:
      return EVENTFLAG_ALTGR_DOWN;
    case GDK_KEY_Super_L:
      return EVENTFLAG_COMMAND_DOWN | EVENTFLAG_IS_LEFT;
    case GDK_KEY_Super_R:
      return EVENTFLAG_COMMAND_DOWN | EVENTFLAG_IS_RIGHT;
    default:
      return EVENTFLAG_NONE;
  }
}

bool IsKeypadKeyval(guint keyval) {
  return InRange(keyval, GDK_KEY_KP_Space, GDK_KEY_KP_Equal);
}

}  // namespace wk
