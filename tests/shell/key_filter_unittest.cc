/*
 * Feeds a table of key presses to IsBlockedKeyEvent and to the two objects that see a key in turn,
 * the shell's handler and the window delegate. Each row becomes its own test: MakeEvent turns it
 * into a runtime event, once per event type, and the row's flag says whether a key down must be
 * blocked. The filter and the handler's OnPreKeyEvent are held to the same expectation, so they
 * can't drift apart. The later OnKeyEvent calls must return true for blocked and passing keys
 * alike.
 */
#include "handler/key_filter.h"

#include <ostream>
#include <string>

#include "gtest/gtest.h"
#include "handler/simple_handler.h"
#include "tests/shell/profiles.h"
#include "views/shell_window_delegate.h"

namespace {

constexpr uint32_t kShift = EVENTFLAG_SHIFT_DOWN;
constexpr uint32_t kControl = EVENTFLAG_CONTROL_DOWN;
constexpr uint32_t kCommand = EVENTFLAG_COMMAND_DOWN;
constexpr uint32_t kAlt = EVENTFLAG_ALT_DOWN;

// The name also becomes the GoogleTest name of the row, so it must be unique in the table and made
// of letters, digits or underscores.
struct KeyCase {
  std::string name;
  uint32_t modifiers;
  int windows_key_code;
  int native_key_code;
  char16_t character;
  // Holds for both key-down types. Key-up and character events are expected to pass whatever this
  // says.
  bool blocked_on_key_down;
};

// Names the case in test output.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

// Native codes here are ones no row lists, unless the case is about them.
constexpr int kNeutralNative = 0x1234;

// Near twins pin down which field decides. 0x7A blocks as a native code but passes as the Windows
// code of F11, and Command+Shift on 0x33 blocks with the character 3 but passes with #.
const KeyCase kKeyCases[] = {
    {"F12", 0, 0x7B, kNeutralNative, 0, true},
    {"F1", 0, 0x70, kNeutralNative, 0, true},
    {"F7", 0, 0x76, kNeutralNative, 0, true},
    {"PrintScreen", 0, 0x2C, kNeutralNative, 0, true},
    {"NativeXkF12", 0, 0, 0xFFC9, 0, true},
    {"NativeXkF1", 0, 0, 0xFFBE, 0, true},
    {"NativeXkF7", 0, 0, 0xFFC4, 0, true},
    {"NativeXkPrint", 0, 0, 0xFF61, 0, true},
    {"NativeXkInsert", 0, 0, 0xFF63, 0, true},
    {"Native7B", 0, 0, 0x7B, 0, true},
    {"Native7A", 0, 0, 0x7A, 0, true},
    {"Native76", 0, 0, 0x76, 0, true},
    // The two code fields are independent: either one matching is enough.
    {"PlainAWithNativeF12", 0, 0x41, 0xFFC9, u'a', true},
    {"F12WithOtherNative", 0, 0x7B, 0x42, 0, true},
    {"ControlC", kControl, 0x43, kNeutralNative, u'c', true},
    {"ControlV", kControl, 0x56, kNeutralNative, u'v', true},
    {"ControlP", kControl, 0x50, kNeutralNative, u'p', true},
    {"ControlKeyItself", kControl, 0x11, kNeutralNative, 0, true},
    {"ControlShiftAltZ", kControl | kShift | kAlt, 0x5A, kNeutralNative, 0,
     true},
    {"ShiftS", kShift, 0x53, kNeutralNative, u'S', true},
    {"CommandShift3", kCommand | kShift, 0x33, kNeutralNative, u'3', true},
    {"CommandShift4", kCommand | kShift, 0x34, kNeutralNative, u'4', true},
    // Passing keys.
    {"PlainS", 0, 0x53, kNeutralNative, u's', false},
    {"ShiftA", kShift, 0x41, kNeutralNative, u'A', false},
    {"ShiftZ", kShift, 0x5A, kNeutralNative, u'Z', false},
    {"CommandShiftSymbolOnKey3", kCommand | kShift, 0x33, kNeutralNative, u'#',
     false},
    {"CommandShift5", kCommand | kShift, 0x35, kNeutralNative, u'5', false},
    {"Command3WithoutShift", kCommand, 0x33, kNeutralNative, u'3', false},
    {"Shift3WithoutCommand", kShift, 0x33, kNeutralNative, u'3', false},
    {"F11", 0, 0x7A, kNeutralNative, 0, false},
    {"F5", 0, 0x74, kNeutralNative, 0, false},
    {"AltF4", kAlt, 0x73, kNeutralNative, 0, false},
    {"AltTab", kAlt, 0x09, kNeutralNative, 0, false},
    {"Enter", 0, 0x0D, kNeutralNative, u'\r', false},
    {"PlainLetter", 0, 0x41, kNeutralNative, u'a', false},
};

// Fields not set here keep the zero of a fresh CefKeyEvent, among them the two flags the second
// test turns on.
CefKeyEvent MakeEvent(const KeyCase& key, cef_key_event_type_t type) {
  CefKeyEvent event;
  event.type = type;
  event.modifiers = key.modifiers;
  event.windows_key_code = key.windows_key_code;
  event.native_key_code = key.native_key_code;
  event.character = key.character;
  event.unmodified_character = key.character;
  return event;
}

// The keyboard's way through the shell: the handler before the page, the
// handler after it, and the window's accelerators after that.
class KeyFilterTest : public testing::TestWithParam<KeyCase> {
 protected:
  // The default profile is used here, so the table shows keys that are blocked without the strict
  // settings.
  const CefRefPtr<SimpleHandler> handler_ =
      new SimpleHandler(true, SettingsOf(Profile::kDefault));
  const CefRefPtr<ShellWindowDelegate> window_delegate_ =
      new ShellWindowDelegate(nullptr,
                              CEF_RUNTIME_STYLE_ALLOY,
                              CEF_SHOW_STATE_MAXIMIZED,
                              SettingsOf(Profile::kDefault));
};

TEST_P(KeyFilterTest, BlocksOnlyListedKeyDownsAndPassesNothingOn) {
  const KeyCase& key = GetParam();
  for (cef_key_event_type_t type :
       {KEYEVENT_RAWKEYDOWN, KEYEVENT_KEYDOWN, KEYEVENT_KEYUP, KEYEVENT_CHAR}) {
    SCOPED_TRACE(testing::Message() << "event type " << type);
    const CefKeyEvent event = MakeEvent(key, type);
    // The runtime can report a press as either of these two types, so a filter that knew just one
    // would let the key through.
    const bool key_down =
        type == KEYEVENT_RAWKEYDOWN || type == KEYEVENT_KEYDOWN;
    EXPECT_EQ(key_down && key.blocked_on_key_down, IsBlockedKeyEvent(event));

    // Whatever the runtime passed as the shortcut flag, it stays.
    for (const bool sentinel : {false, true}) {
      // Starting from both values catches a handler that writes a constant: one that stored false
      // would pass the first round and fail the second.
      bool is_keyboard_shortcut = sentinel;
      EXPECT_EQ(key_down && key.blocked_on_key_down,
                handler_->OnPreKeyEvent(nullptr, event, nullptr,
                                        &is_keyboard_shortcut));
      EXPECT_EQ(sentinel, is_keyboard_shortcut);
    }

    // Returning true tells the runtime the event is handled, so nothing behind this step acts on a
    // key the page left unused.
    EXPECT_TRUE(handler_->OnKeyEvent(nullptr, event, nullptr));
    EXPECT_TRUE(window_delegate_->OnKeyEvent(nullptr, event));
  }
}

TEST_P(KeyFilterTest, SystemKeyAndEditableFieldChangeNothing) {
  const KeyCase& key = GetParam();
  CefKeyEvent event = MakeEvent(key, KEYEVENT_RAWKEYDOWN);
  // Both flags are raised together on a key down, and the row's result must stand as if they were
  // zero.
  event.is_system_key = 1;
  event.focus_on_editable_field = 1;
  EXPECT_EQ(key.blocked_on_key_down, IsBlockedKeyEvent(event));
}

INSTANTIATE_TEST_SUITE_P(AllRows,
                         KeyFilterTest,
                         testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           return info.param.name;
                         });

}  // namespace
