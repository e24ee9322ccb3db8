// Opening the first browser from a given switch set: the start-up options
// themselves never steer these choices, so the other ways are shown here.

#include "app/first_browser.h"

#include <ostream>
#include <string>

#include "app/start_address.h"
#include "app/startup_options.h"
#include "handler/simple_handler.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"
#include "tests/shell/settings_fields.h"

namespace {

// Passes hand-made switch sets straight to OpenFirstBrowser, which reaches branches that the fixed
// start-up options do not select. Nothing is opened in SetUp, so each test opens its own browser.
class FirstBrowserTest : public RuntimeTest {
 protected:
  // An empty value adds a bare switch, so {"use-native", ""} becomes --use-native. The value's
  // first character is read, so a null pointer is not allowed.
  static CefRefPtr<CefCommandLine> Options(
      std::initializer_list<std::pair<const char*, const char*>> switches) {
    CefRefPtr<CefCommandLine> options = CefCommandLine::CreateCommandLine();
    for (const auto& [name, value] : switches) {
      if (*value)
        options->AppendSwitchWithValue(name, value);
      else
        options->AppendSwitch(name);
    }
    return options;
  }
};

// Compares the complete text, so a switch that is added, dropped or moved fails here even if no
// other test notices it.
TEST_F(FirstBrowserTest, StartupOptionsHoldOnlyTheFixedChoicesInOrder) {
  // The whole line: an empty program (quoted), the switches in the order
  // they were written, and no argument.
  EXPECT_EQ(
      u"\"\" --use-alloy-style --initial-show-state=maximized "
      u"--disable-application-cache --disable-cache "
      u"--disable-gpu-shader-disk-cache --disk-cache-size=0 "
      u"--media-cache-size=0",
      BuildStartupOptions()->GetCommandLineString().ToString16());
}

// use-native changes who owns the window, not the runtime style: the window is no Views window,
// yet the browser is still Alloy style.
TEST_F(FirstBrowserTest, NativeWayGivesTheBrowserItsOwnWindow) {
  OpenFirstBrowser(Options({{"use-alloy-style", ""}, {"use-native", ""}}),
                   SettingsOf(Profile::kDefault));
  engine_->RunUntilIdle();

  ASSERT_EQ(1u, engine_->Windows().size());
  const sim::WindowRecord window = engine_->Windows()[0];
  EXPECT_FALSE(window.is_views);
  EXPECT_EQ(0x16CF0000u, window.style);
  EXPECT_EQ(u"mossgardenharbor", window.window_name);
  // CW_USEDEFAULT leaves the position and size to Windows, unlike the Views window with its
  // preferred 800x600.
  EXPECT_EQ(CW_USEDEFAULT, window.bounds.x);
  EXPECT_EQ(CW_USEDEFAULT, window.bounds.y);
  EXPECT_EQ(CW_USEDEFAULT, window.bounds.width);
  EXPECT_EQ(CW_USEDEFAULT, window.bounds.height);
  EXPECT_EQ(WDA_MONITOR, window.display_affinity);

  ASSERT_EQ(1u, engine_->Browsers().size());
  const sim::BrowserRecord browser = engine_->Browsers()[0];
  // No browser view takes part here; the browser belongs to the window directly, as the next check
  // shows.
  EXPECT_EQ(0, browser.view_id);
  EXPECT_EQ(window.id, browser.window_id);
  EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, browser.runtime_style);
  EXPECT_EQ(kDefaultStartAddress, browser.initial_url);
  EXPECT_EQ(Fields(CefBrowserSettings()), Fields(browser.settings));
  EXPECT_TRUE(browser.has_focus);
}

// No origin is set for the address, because only the address the browser was created with is
// checked, not whether it loads.
TEST_F(FirstBrowserTest, UrlSwitchReplacesTheStartAddress) {
  OpenFirstBrowser(
      Options({{"use-alloy-style", ""}, {"url", "https://elsewhere.example/"}}),
      SettingsOf(Profile::kDefault));
  engine_->RunUntilIdle();
  ASSERT_EQ(1u, engine_->Browsers().size());
  EXPECT_EQ("https://elsewhere.example/", engine_->Browsers()[0].initial_url);
}

TEST_F(FirstBrowserTest, StartsAtTheStartAddressItIsGiven) {
  ShellSettings settings = SettingsOf(Profile::kDefault);
  settings.start_address = "https://other-exam.example/start";
  // If the two addresses were equal, the test would pass even when the given setting was ignored.
  ASSERT_NE(kDefaultStartAddress, settings.start_address);
  OpenFirstBrowser(Options({{"use-alloy-style", ""}}), settings);
  engine_->RunUntilIdle();
  ASSERT_EQ(1u, engine_->Browsers().size());
  EXPECT_EQ(settings.start_address, engine_->Browsers()[0].initial_url);
}

// With no switch at all both the window and its browser must take the same style; a mismatch would
// leave the handler working with the wrong one.
TEST_F(FirstBrowserTest, WithoutAlloyFlagUsesTheDefaultStyle) {
  OpenFirstBrowser(Options({}), SettingsOf(Profile::kDefault));
  engine_->RunUntilIdle();
  ASSERT_EQ(1u, engine_->Windows().size());
  // The runtime resolves the default style to Chrome, which a handler built
  // without the Alloy flag expects.
  EXPECT_EQ(CEF_RUNTIME_STYLE_CHROME, engine_->Windows()[0].runtime_style);
  EXPECT_EQ(CEF_RUNTIME_STYLE_CHROME, engine_->Browsers().at(0).runtime_style);
}

// The value as written after the switch and the show state the window must report for it.
struct ShowStateCase {
  const char* value;
  cef_show_state_t expected;
};

// Names the case in test output.
void PrintTo(const ShowStateCase& c, std::ostream* os) {
  *os << '"' << c.value << '"';
}

class ShowStateSwitchTest : public FirstBrowserTest,
                            public testing::WithParamInterface<ShowStateCase> {
};

// The match is exact and case-sensitive: "maximized" gives the maximized state, while "Maximized"
// falls back to normal, as other unknown values do. A bad value is no error, and the window still
// opens.
TEST_P(ShowStateSwitchTest, MapsExactValuesOnly) {
  OpenFirstBrowser(Options({{"use-alloy-style", ""},
                            {"initial-show-state", GetParam().value}}),
                   SettingsOf(Profile::kDefault));
  engine_->RunUntilIdle();
  ASSERT_EQ(1u, engine_->Windows().size());
  EXPECT_EQ(GetParam().expected, engine_->Windows()[0].initial_show_state);
}

// The last case has an empty value, so Options adds the switch without one; that counts as normal
// too. With no prefix and no name generator the cases are numbered 0 to 5.
INSTANTIATE_TEST_SUITE_P(
    ,
    ShowStateSwitchTest,
    testing::Values(ShowStateCase{"minimized", CEF_SHOW_STATE_MINIMIZED},
                    ShowStateCase{"maximized", CEF_SHOW_STATE_MAXIMIZED},
                    ShowStateCase{"Maximized", CEF_SHOW_STATE_NORMAL},
                    ShowStateCase{"fullscreen", CEF_SHOW_STATE_NORMAL},
                    ShowStateCase{"hidden", CEF_SHOW_STATE_NORMAL},
                    ShowStateCase{"", CEF_SHOW_STATE_NORMAL}));

}  // namespace
