// Feeds arbitrary GDK key data to the WebKit engine's key-event builder and
// checks the event against the rules its header and unit test document:
// the modifier flags are those of the X state, with a modifier key's own
// flag (and side) added on a press and taken away on a release, and the
// keypad flag for keypad keyvals; Alt without Control makes a system key;
// the character fields are GDK's Unicode value of each keyval when it fits
// in one UTF-16 code unit; the key code is the Windows virtual-key code of
// the unmodified keyval, or of the keyval when that has none; the native
// code is the hardware keycode.

#include <fuzzer/FuzzedDataProvider.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "include/internal/cef_keyboard_codes.h"
#include "include/internal/cef_types.h"
#include "runtime/webkit/key_event.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Check;

struct StateFlag {
  GdkModifierType mask;
  uint32_t flag;
};

// The event flag of each modifier bit of the X state; Super and Meta are
// both what Windows calls the Command key.
constexpr StateFlag kStateFlags[] = {
    {GDK_SHIFT_MASK, EVENTFLAG_SHIFT_DOWN},
    {GDK_LOCK_MASK, EVENTFLAG_CAPS_LOCK_ON},
    {GDK_CONTROL_MASK, EVENTFLAG_CONTROL_DOWN},
    {GDK_ALT_MASK, EVENTFLAG_ALT_DOWN},
    {GDK_SUPER_MASK, EVENTFLAG_COMMAND_DOWN},
    {GDK_META_MASK, EVENTFLAG_COMMAND_DOWN},
    {GDK_BUTTON1_MASK, EVENTFLAG_LEFT_MOUSE_BUTTON},
    {GDK_BUTTON2_MASK, EVENTFLAG_MIDDLE_MOUSE_BUTTON},
    {GDK_BUTTON3_MASK, EVENTFLAG_RIGHT_MOUSE_BUTTON},
};

struct KeyFlags {
  guint keyval;
  uint32_t flags;
};

// X names Alt's key Meta when it is shifted; AltGr is ISO_Level3_Shift.
constexpr KeyFlags kModifierKeys[] = {
    {GDK_KEY_Shift_L, EVENTFLAG_SHIFT_DOWN | EVENTFLAG_IS_LEFT},
    {GDK_KEY_Shift_R, EVENTFLAG_SHIFT_DOWN | EVENTFLAG_IS_RIGHT},
    {GDK_KEY_Control_L, EVENTFLAG_CONTROL_DOWN | EVENTFLAG_IS_LEFT},
    {GDK_KEY_Control_R, EVENTFLAG_CONTROL_DOWN | EVENTFLAG_IS_RIGHT},
    {GDK_KEY_Alt_L, EVENTFLAG_ALT_DOWN | EVENTFLAG_IS_LEFT},
    {GDK_KEY_Alt_R, EVENTFLAG_ALT_DOWN | EVENTFLAG_IS_RIGHT},
    {GDK_KEY_Meta_L, EVENTFLAG_ALT_DOWN | EVENTFLAG_IS_LEFT},
    {GDK_KEY_Meta_R, EVENTFLAG_ALT_DOWN | EVENTFLAG_IS_RIGHT},
    {GDK_KEY_Super_L, EVENTFLAG_COMMAND_DOWN | EVENTFLAG_IS_LEFT},
    {GDK_KEY_Super_R, EVENTFLAG_COMMAND_DOWN | EVENTFLAG_IS_RIGHT},
    {GDK_KEY_ISO_Level3_Shift, EVENTFLAG_ALTGR_DOWN},
};

struct KeyCode {
  guint keyval;
  int windows_key_code;
};

// Windows' virtual-key codes (US layout) of the keys they name; the
// letters, digits, function keys and keypad digits come in runs.
constexpr KeyCode kNamedKeyCodes[] = {
    {GDK_KEY_BackSpace, VKEY_BACK},
    {GDK_KEY_Tab, VKEY_TAB},
    {GDK_KEY_Return, VKEY_RETURN},
    {GDK_KEY_Shift_L, VKEY_SHIFT},
    {GDK_KEY_Shift_R, VKEY_SHIFT},
    {GDK_KEY_Control_L, VKEY_CONTROL},
    {GDK_KEY_Control_R, VKEY_CONTROL},
    {GDK_KEY_Alt_L, VKEY_MENU},
    {GDK_KEY_Alt_R, VKEY_MENU},
    {GDK_KEY_Pause, VKEY_PAUSE},
    {GDK_KEY_Caps_Lock, VKEY_CAPITAL},
    {GDK_KEY_Escape, VKEY_ESCAPE},
    {GDK_KEY_space, VKEY_SPACE},
    {GDK_KEY_Page_Up, VKEY_PRIOR},
    {GDK_KEY_Page_Down, VKEY_NEXT},
    {GDK_KEY_End, VKEY_END},
    {GDK_KEY_Home, VKEY_HOME},
    {GDK_KEY_Left, VKEY_LEFT},
    {GDK_KEY_Up, VKEY_UP},
    {GDK_KEY_Right, VKEY_RIGHT},
    {GDK_KEY_Down, VKEY_DOWN},
    {GDK_KEY_Print, VKEY_SNAPSHOT},
    {GDK_KEY_Insert, VKEY_INSERT},
    {GDK_KEY_Delete, VKEY_DELETE},
    {GDK_KEY_Super_L, VKEY_LWIN},
    {GDK_KEY_Super_R, VKEY_RWIN},
    {GDK_KEY_Menu, VKEY_APPS},
    {GDK_KEY_KP_Multiply, VKEY_MULTIPLY},
    {GDK_KEY_KP_Add, VKEY_ADD},
    {GDK_KEY_KP_Subtract, VKEY_SUBTRACT},
    {GDK_KEY_KP_Decimal, VKEY_DECIMAL},
    {GDK_KEY_KP_Divide, VKEY_DIVIDE},
    {GDK_KEY_Num_Lock, VKEY_NUMLOCK},
    {GDK_KEY_Scroll_Lock, VKEY_SCROLL},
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
};

struct KeyRun {
  guint first;
  guint last;
  int first_windows_key_code;
};

constexpr KeyRun kKeyCodeRuns[] = {
    {GDK_KEY_a, GDK_KEY_z, VKEY_A},
    {GDK_KEY_A, GDK_KEY_Z, VKEY_A},
    {GDK_KEY_0, GDK_KEY_9, VKEY_0},
    {GDK_KEY_F1, GDK_KEY_F24, VKEY_F1},
    {GDK_KEY_KP_0, GDK_KEY_KP_9, VKEY_NUMPAD0},
};

// Keyvals no key of a Windows keyboard has a code for: none at all, dead
// keys, and characters beyond Latin-1 (X's Unicode keysyms).
bool HasNoKeyCode(guint keyval) {
  constexpr guint kFirstUnicodeKeysymBeyondLatin1 = 0x1000100;
  constexpr guint kLastUnicodeKeysym = 0x110FFFF;
  return keyval == GDK_KEY_VoidSymbol || keyval == 0 ||
         (keyval >= GDK_KEY_dead_grave && keyval <= GDK_KEY_dead_ogonek) ||
         (keyval >= kFirstUnicodeKeysymBeyondLatin1 &&
          keyval <= kLastUnicodeKeysym);
}

// The key code of `keyval`, 0 when it has none, or nullopt when this
// oracle does not know.
std::optional<int> KnownKeyCode(guint keyval) {
  for (const KeyRun& run : kKeyCodeRuns) {
    if (keyval >= run.first && keyval <= run.last)
      return run.first_windows_key_code + static_cast<int>(keyval - run.first);
  }
  for (const KeyCode& key : kNamedKeyCodes) {
    if (key.keyval == keyval)
      return key.windows_key_code;
  }
  if (HasNoKeyCode(keyval))
    return 0;
  return std::nullopt;
}

// Keyvals the rules single out, and their neighbours in the keysym table.
constexpr guint kInterestingKeyvals[] = {
    0,
    GDK_KEY_a,
    GDK_KEY_z,
    GDK_KEY_A,
    GDK_KEY_Z,
    GDK_KEY_0,
    GDK_KEY_9,
    GDK_KEY_exclam,
    GDK_KEY_numbersign,
    GDK_KEY_F1,
    GDK_KEY_F12,
    GDK_KEY_F24,
    GDK_KEY_KP_Space,
    GDK_KEY_KP_Enter,
    GDK_KEY_KP_Home,
    GDK_KEY_KP_0,
    GDK_KEY_KP_9,
    GDK_KEY_KP_Equal,
    GDK_KEY_Shift_L,
    GDK_KEY_Shift_R,
    GDK_KEY_Control_L,
    GDK_KEY_Control_R,
    GDK_KEY_Caps_Lock,
    GDK_KEY_Meta_L,
    GDK_KEY_Meta_R,
    GDK_KEY_Alt_L,
    GDK_KEY_Alt_R,
    GDK_KEY_Super_L,
    GDK_KEY_Super_R,
    GDK_KEY_Hyper_L,
    GDK_KEY_ISO_Level3_Shift,
    GDK_KEY_ISO_Left_Tab,
    GDK_KEY_Tab,
    GDK_KEY_Return,
    GDK_KEY_Escape,
    GDK_KEY_BackSpace,
    GDK_KEY_Delete,
    GDK_KEY_space,
    GDK_KEY_eacute,
    GDK_KEY_EuroSign,
    GDK_KEY_dead_acute,
    GDK_KEY_VoidSymbol,
    0x1004E2D,  // U+4E2D as a Unicode keysym.
    0x101F600,  // U+1F600: beyond one UTF-16 code unit.
};

constexpr cef_key_event_type_t kTypes[] = {KEYEVENT_RAWKEYDOWN, KEYEVENT_CHAR,
                                           KEYEVENT_KEYUP};

guint ConsumeKeyval(FuzzedDataProvider& provider) {
  return provider.ConsumeBool() ? provider.PickValueInArray(kInterestingKeyvals)
                                : provider.ConsumeIntegral<guint>();
}

uint32_t FlagsOfState(GdkModifierType state) {
  uint32_t flags = EVENTFLAG_NONE;
  for (const StateFlag& entry : kStateFlags) {
    if (state & entry.mask)
      flags |= entry.flag;
  }
  return flags;
}

uint32_t FlagsOfModifierKey(guint keyval) {
  for (const KeyFlags& key : kModifierKeys) {
    if (key.keyval == keyval)
      return key.flags;
  }
  return EVENTFLAG_NONE;
}

bool IsKeypad(guint keyval) {
  return keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_Equal;
}

char16_t CharacterOf(guint keyval) {
  const guint32 character = gdk_keyval_to_unicode(keyval);
  return character <= 0xFFFF ? static_cast<char16_t>(character) : 0;
}

uint32_t ExpectedModifiers(cef_key_event_type_t type, const wk::KeyData& key) {
  uint32_t flags = FlagsOfState(key.state);
  const uint32_t own = FlagsOfModifierKey(key.unmodified_keyval);
  flags = type == KEYEVENT_KEYUP ? flags & ~own : flags | own;
  if (IsKeypad(key.keyval))
    flags |= EVENTFLAG_IS_KEY_PAD;
  return flags;
}

std::optional<int> ExpectedKeyCode(const wk::KeyData& key) {
  const std::optional<int> unmodified = KnownKeyCode(key.unmodified_keyval);
  if (!unmodified || *unmodified != 0)
    return unmodified;
  return KnownKeyCode(key.keyval);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const cef_key_event_type_t type = provider.PickValueInArray(kTypes);
  wk::KeyData key;
  key.keyval = ConsumeKeyval(provider);
  key.unmodified_keyval = ConsumeKeyval(provider);
  key.hardware_keycode = provider.ConsumeIntegral<guint>();
  // Only bits GDK defines: a GdkModifierType cannot hold others.
  key.state = static_cast<GdkModifierType>(provider.ConsumeIntegral<guint>() &
                                           GDK_MODIFIER_MASK);

  const CefKeyEvent event = wk::BuildKeyEvent(type, key);
  Check(event.type == type);
  Check(event.modifiers == ExpectedModifiers(type, key));
  const bool alt = event.modifiers & EVENTFLAG_ALT_DOWN;
  const bool control = event.modifiers & EVENTFLAG_CONTROL_DOWN;
  Check(event.is_system_key == (alt && !control));
  Check(event.native_key_code == static_cast<int>(key.hardware_keycode));
  Check(event.character == CharacterOf(key.keyval));
  Check(event.unmodified_character == CharacterOf(key.unmodified_keyval));
  Check(event.windows_key_code >= 0 && event.windows_key_code <= 0xFF);
  if (const std::optional<int> code = ExpectedKeyCode(key))
    Check(event.windows_key_code == *code);
  return 0;
}
