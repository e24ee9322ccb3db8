// No context menu, and blocked keys never reach the page, in a running
// browser of the shell.

#include <string>

#include "app/first_browser.h"
#include "app/start_address.h"
#include "app/startup_options.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"

namespace {

// Opens the shell with its real start-up options, then feeds clicks and keys to the engine. Tests
// look at both ends: what the page received, and what menu or action of its own the runtime
// produced.
class InputPolicyScenarioTest : public RuntimeTest {
 protected:
  void SetUp() override {
    // This override replaces the base fixture's SetUp, so that one has to be called explicitly,
    // and before the engine is used.
    RuntimeTest::SetUp();
    engine_->SetOrigin(kDefaultStartAddress, {.title = "Exam"});
    OpenFirstBrowser(BuildStartupOptions(), SettingsOf(Profile::kDefault));
    engine_->RunUntilIdle();
    ASSERT_EQ(1u, engine_->Browsers().size());
    browser_ = engine_->Browsers()[0].id;
  }

  // Uses one code for both the Windows and the native key. The character stays 0 for keys that
  // type nothing, such as F12.
  static CefKeyEvent Key(cef_key_event_type_t type,
                         int windows_key_code,
                         uint32_t modifiers = 0,
                         char16_t character = 0) {
    CefKeyEvent event;
    event.type = type;
    event.windows_key_code = windows_key_code;
    event.native_key_code = windows_key_code;
    event.modifiers = modifiers;
    event.character = character;
    return event;
  }

  // The keys that have reached the page since it opened, in order. The list grows during a test,
  // so a count covers earlier key presses as well.
  std::vector<CefKeyEvent> PageKeys() const {
    return engine_->Browser(browser_)->page_keys;
  }

  int browser_ = 0;
};

// The list of menus is read once after all five clicks, so a menu on a single kind of target is
// enough to fail.
TEST_F(InputPolicyScenarioTest, RightClickShowsNoMenuWhateverWasClicked) {
  for (sim::ClickTarget target :
       {sim::ClickTarget::kPage, sim::ClickTarget::kLink,
        sim::ClickTarget::kImage, sim::ClickTarget::kSelection,
        sim::ClickTarget::kEditable}) {
    engine_->RightClickOn(browser_, {.target = target});
    engine_->RunUntilIdle();
  }
  EXPECT_TRUE(engine_->MenusShown().empty());
}

// Covers a bare function key, a Ctrl combination and a Shift combination, and both key-down types,
// RAWKEYDOWN and KEYDOWN.
TEST_F(InputPolicyScenarioTest, BlockedKeyDownNeverReachesThePage) {
  engine_->PressKey(browser_, Key(KEYEVENT_RAWKEYDOWN, 0x7B));  // F12
  engine_->PressKey(
      browser_, Key(KEYEVENT_RAWKEYDOWN, 0x43, EVENTFLAG_CONTROL_DOWN, u'c'));
  engine_->PressKey(browser_,
                    Key(KEYEVENT_KEYDOWN, 0x53, EVENTFLAG_SHIFT_DOWN, u'S'));
  engine_->RunUntilIdle();
  // Two separate ways out: the key must not reach the page, and the runtime must not act on it
  // either.
  EXPECT_TRUE(PageKeys().empty());
  EXPECT_TRUE(engine_->RuntimeKeyActions().empty());

  // Their key-ups pass: they carry no action of their own.
  engine_->PressKey(browser_, Key(KEYEVENT_KEYUP, 0x7B));
  engine_->RunUntilIdle();
  // Exactly one key in the list also shows that none of the three key-downs arrived late.
  ASSERT_EQ(1u, PageKeys().size());
  EXPECT_EQ(KEYEVENT_KEYUP, PageKeys()[0].type);
}

TEST_F(InputPolicyScenarioTest, AllowedKeyReachesThePageAndNothingElse) {
  // F5 passes the filter; left unhandled by the page it comes back to the
  // handler, which keeps the runtime from reloading.
  engine_->PressKey(browser_, Key(KEYEVENT_RAWKEYDOWN, 0x74));
  engine_->PressKey(browser_, Key(KEYEVENT_CHAR, 0x41, 0, u'a'));
  engine_->RunUntilIdle();

  // Both events arrive in the order they were pressed: the F5 key-down first, then the typed
  // character.
  ASSERT_EQ(2u, PageKeys().size());
  EXPECT_EQ(0x74, PageKeys()[0].windows_key_code);
  EXPECT_EQ(u'a', PageKeys()[1].character);
  EXPECT_TRUE(engine_->RuntimeKeyActions().empty());
}

}  // namespace
