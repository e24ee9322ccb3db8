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
    {GDK_KEY_BackSpace, 0x08},  {GDK_KEY_Tab, 0x09},
    {GDK_KEY_Return, 0x0D},     {GDK_KEY_Shift_L, 0x10},
    {GDK_KEY_Shift_R, 0x10},    {GDK_KEY_Control_L, 0x11},
    {GDK_KEY_Control_R, 0x11},  {GDK_KEY_Alt_L, 0x12},
    {GDK_KEY_Alt_R, 0x12},      {GDK_KEY_Pause, 0x13},
    {GDK_KEY_Caps_Lock, 0x14},  {GDK_KEY_Escape, 0x1B},
    {GDK_KEY_space, 0x20},      {GDK_KEY_Page_Up, 0x21},
    {GDK_KEY_Page_Down, 0x22},  {GDK_KEY_End, 0x23},
    {GDK_KEY_Home, 0x24},       {GDK_KEY_Left, 0x25},
    {GDK_KEY_Up, 0x26},         {GDK_KEY_Right, 0x27},
    {GDK_KEY_Down, 0x28},       {GDK_KEY_Print, 0x2C},
    {GDK_KEY_Insert, 0x2D},     {GDK_KEY_Delete, 0x2E},
    {GDK_KEY_Super_L, 0x5B},    {GDK_KEY_Super_R, 0x5C},
    {GDK_KEY_Menu, 0x5D},       {GDK_KEY_KP_Multiply, 0x6A},
    {GDK_KEY_KP_Add, 0x6B},     {GDK_KEY_KP_Subtract, 0x6D},
    {GDK_KEY_KP_Decimal, 0x6E}, {GDK_KEY_KP_Divide, 0x6F},
    {GDK_KEY_Num_Lock, 0x90},   {GDK_KEY_Scroll_Lock, 0x91},
    {GDK_KEY_semicolon, 0xBA},  {GDK_KEY_equal, 0xBB},
    {GDK_KEY_comma, 0xBC},      {GDK_KEY_minus, 0xBD},
    {GDK_KEY_period, 0xBE},     {GDK_KEY_slash, 0xBF},
    {GDK_KEY_grave, 0xC0},      {GDK_KEY_bracketleft, 0xDB},
    {GDK_KEY_backslash, 0xDC},  {GDK_KEY_bracketright, 0xDD},
    {GDK_KEY_apostrophe, 0xDE},
};

struct KeyRun {
  guint first;
  guint last;
  int first_windows_key_code;
};

constexpr KeyRun kKeyCodeRuns[] = {
    {GDK_KEY_a, GDK_KEY_z, 0x41},       {GDK_KEY_A, GDK_KEY_Z, 0x41},
    {GDK_KEY_0, GDK_KEY_9, 0x30},       {GDK_KEY_F1, GDK_KEY_F24, 0x70},
    {GDK_KEY_KP_0, GDK_KEY_KP_9, 0x60},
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
