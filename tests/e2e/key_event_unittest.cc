/*
 * Checks the CEF key event that BuildKeyEvent makes from a GDK key press or release. Key() packs a
 * keysym, the keysym the same key gives unshifted, a hardware keycode and a modifier state into a
 * KeyData. A table of such keys runs through one parameterized test, which compares the built
 * event field by field. Two single tests cover the unmodified character and the choice of keysym
 * for the Windows key code.
 */
#include "runtime/webkit/key_event.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace wk {
namespace {

// Hardware keycodes of the US layout under X (evdev + 8).
constexpr guint kKeycodeV = 55;
// For example, evdev numbers the S key 31, and 31 + 8 gives 39.
constexpr guint kKeycodeS = 39;
constexpr guint kKeycode3 = 12;
constexpr guint kKeycodeF12 = 96;
constexpr guint kKeycodeControlL = 37;
constexpr guint kKeycodeKp1 = 87;
constexpr guint kKeycodeX = 53;
constexpr guint kKeycodeSuperL = 133;

// `state` is an integer because or-ing two GDK masks in C++ gives one, which needs the explicit
// cast back to GdkModifierType. Left out, it means that no modifier was held before the event.
KeyData Key(guint keyval, guint unmodified, guint keycode, int state = 0) {
  KeyData key;
  key.keyval = keyval;
  key.unmodified_keyval = unmodified;
  key.hardware_keycode = keycode;
  key.state = GdkModifierType(state);
  return key;
}

struct KeyCase {
  const char* name;
  cef_key_event_type_t type;
  KeyData key;
  int windows_key_code;
  uint32_t modifiers;
  char16_t character;
  int is_system_key;
};

class KeyEventTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEventTest, Builds) {
  const KeyCase& c = GetParam();
  const CefKeyEvent event = BuildKeyEvent(c.type, c.key);
  EXPECT_EQ(event.type, c.type);
  EXPECT_EQ(event.windows_key_code, c.windows_key_code);
  EXPECT_EQ(event.modifiers, c.modifiers);
  EXPECT_EQ(event.character, c.character);
  EXPECT_EQ(event.is_system_key, c.is_system_key);
  // The X hardware keycode, never the keysym.
  EXPECT_EQ(event.native_key_code, static_cast<int>(c.key.hardware_keycode));
}

// The Alt rows differ in is_system_key: Alt with X gives 1, while Control and Alt with X gives 0,
// though both carry the Alt flag. The keypad row sends the keysym KP_End from the key of keypad 1:
// the code follows the keysym (0x23, End), and only the keypad flag tells it from the other End
// key.
INSTANTIATE_TEST_SUITE_P(
    Keys,
    KeyEventTest,
    testing::Values(
        // A letter's keysym equals a bare code of the key filter (0x76);
        // the native code must be the keycode instead.
        KeyCase{"v", KEYEVENT_RAWKEYDOWN, Key(GDK_KEY_v, GDK_KEY_v, kKeycodeV),
                0x56, EVENTFLAG_NONE, u'v', 0},
        KeyCase{"shift_s", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_S, GDK_KEY_s, kKeycodeS, GDK_SHIFT_MASK), 0x53,
                EVENTFLAG_SHIFT_DOWN, u'S', 0},
        // Shift changes the character, not the key's code.
        KeyCase{"shift_3", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_numbersign, GDK_KEY_3, kKeycode3, GDK_SHIFT_MASK),
                0x33, EVENTFLAG_SHIFT_DOWN, u'#', 0},
        KeyCase{"f12", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_F12, GDK_KEY_F12, kKeycodeF12), 0x7B,
                EVENTFLAG_NONE, 0, 0},
        // X reports the state before the event: the Control key's own
        // press carries its flag all the same, its release does not.
        KeyCase{"control_press", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_Control_L, GDK_KEY_Control_L, kKeycodeControlL),
                0x11, EVENTFLAG_CONTROL_DOWN | EVENTFLAG_IS_LEFT, 0, 0},
        KeyCase{"control_release", KEYEVENT_KEYUP,
                Key(GDK_KEY_Control_L,
                    GDK_KEY_Control_L,
                    kKeycodeControlL,
                    GDK_CONTROL_MASK),
                0x11, EVENTFLAG_NONE, 0, 0},
        KeyCase{"keypad_end", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_KP_End, GDK_KEY_KP_End, kKeycodeKp1), 0x23,
                EVENTFLAG_IS_KEY_PAD, 0, 0},
        KeyCase{"alt_x", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_x, GDK_KEY_x, kKeycodeX, GDK_ALT_MASK), 0x58,
                EVENTFLAG_ALT_DOWN, u'x', 1},
        KeyCase{"control_alt_x", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_x,
                    GDK_KEY_x,
                    kKeycodeX,
                    GDK_ALT_MASK | GDK_CONTROL_MASK),
                0x58, EVENTFLAG_ALT_DOWN | EVENTFLAG_CONTROL_DOWN, u'x', 0},
        KeyCase{"super_shift_3", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_numbersign,
                    GDK_KEY_3,
                    kKeycode3,
                    GDK_SUPER_MASK | GDK_SHIFT_MASK),
                0x33, EVENTFLAG_COMMAND_DOWN | EVENTFLAG_SHIFT_DOWN, u'#', 0},
        KeyCase{"super_press", KEYEVENT_RAWKEYDOWN,
                Key(GDK_KEY_Super_L, GDK_KEY_Super_L, kKeycodeSuperL), 0x5B,
                EVENTFLAG_COMMAND_DOWN | EVENTFLAG_IS_LEFT, 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) {
      // Becomes the end of the test's name, so it must be unique in the table and hold only
      // letters, digits and underscores.
      return info.param.name;
    });

TEST(KeyEventTest, UnmodifiedCharacterIsTheKeysOwn) {
  const CefKeyEvent event = BuildKeyEvent(
      KEYEVENT_CHAR,
      Key(GDK_KEY_numbersign, GDK_KEY_3, kKeycode3, GDK_SHIFT_MASK));
  EXPECT_EQ(event.character, u'#');
  EXPECT_EQ(event.unmodified_character, u'3');
}

// The unshifted keysym is tried first for the Windows key code. A dead accent gives none, so the
// code comes from keyval: F12, 0x7B.
TEST(KeyEventTest, KeyWithoutLevelZeroCodeFallsBackToItsKeyval) {
  // A layout whose unshifted keyval has no virtual-key code.
  const CefKeyEvent event = BuildKeyEvent(
      KEYEVENT_RAWKEYDOWN, Key(GDK_KEY_F12, GDK_KEY_dead_acute, kKeycodeF12));
  EXPECT_EQ(event.windows_key_code, 0x7B);
}

}  // namespace
}  // namespace wk
