// The whole shell on the sim engine: start, the first browser in its window,
// and the close that ends the process.

#include <algorithm>
#include <string>
#include <vector>

#include "app/start_address.h"
#include "cef_sim.h"
#include "gtest/gtest.h"
#include "tests/shell/shell_runner.h"

namespace {

// Maximize is expected on both sides of Show, and focus is asked for last. The comparison is
// ordered, so moving a call in the window's creation fails these tests.
const std::vector<std::string> kMaximizedAndFocused = {
    "Maximize", "AddChildView", "Show", "Maximize", "RequestFocus"};

// RunShell returns only when the run is over, so the origin and the idle callback have to be in
// place before it. What the shell looks like while open is copied out by that callback; what is
// left after the close is read from engine_ afterwards.
class FirstBrowserScenarioTest : public testing::Test {
 protected:
  // Members are constructed before the constructor's body runs, so engine_ is ready here although
  // it is declared last.
  FirstBrowserScenarioTest() {
    engine_->SetOrigin(kDefaultStartAddress, {.title = "Exam"});
  }

  // The state right after start-up, and the refused and accepted closes.
  struct Observed {
    // Copies from while the window was open; after the run the engine's own records show it
    // destroyed.
    std::vector<sim::WindowRecord> windows;
    std::vector<sim::BrowserRecord> browsers;
    bool open_after_first_close = false;
    bool open_after_second_close = false;
  };

  // Starts the shell with `arguments`, looks at it once it is idle, then
  // closes its window twice while the browser is still closing.
  int StartAndClose(std::vector<std::string> arguments, Observed& observed) {
    // The callback runs inside RunShell below, so capturing the caller's `observed` by reference
    // is sound: it outlives the call.
    engine_->WhenIdle([&] {
      observed.windows = engine_->Windows();
      observed.browsers = engine_->Browsers();
      // Without a window there is nothing to close. Both flags stay false and the empty list fails
      // the test's ASSERT, where indexing it would be undefined behaviour.
      if (observed.windows.empty())
        return;
      const int window = observed.windows[0].id;
      // The first request only starts the browser's close and the window refuses to go. The second
      // follows at once, before the engine can finish that close, so it must be refused too.
      engine_->RequestClose(window);
      observed.open_after_first_close = !engine_->Window(window)->destroyed;
      engine_->RequestClose(window);
      observed.open_after_second_close = !engine_->Window(window)->destroyed;
    });
    return RunShell(std::move(arguments));
  }

  // The calls that created the window, before the page set its title.
  static std::vector<std::string> FirstCalls(const sim::WindowRecord& window) {
    // With fewer than five calls the result is simply shorter, say three, and the comparison fails
    // without reading past the end.
    const size_t count =
        std::min(window.calls.size(), kMaximizedAndFocused.size());
    return {window.calls.begin(), window.calls.begin() + count};
  }

  sim::ScopedEngine engine_;
};

// Checks the state copied at idle, before either close. The title can be tested here because the
// page has loaded by then.
TEST_F(FirstBrowserScenarioTest, OpensStartAddressMaximizedShieldedAndFocused) {
  Observed observed;
  EXPECT_EQ(0, StartAndClose({"tessera"}, observed));

  ASSERT_EQ(1u, observed.windows.size());
  const sim::WindowRecord& window = observed.windows[0];
  EXPECT_TRUE(window.is_views);
  EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, window.runtime_style);
  EXPECT_EQ(CEF_SHOW_STATE_MAXIMIZED, window.initial_show_state);
  EXPECT_EQ(800, window.bounds.width);
  EXPECT_EQ(600, window.bounds.height);
  EXPECT_TRUE(window.shown);
  EXPECT_TRUE(window.maximized);
  // WDA_MONITOR lets the window's contents appear on a monitor only, not in screen captures.
  EXPECT_EQ(WDA_MONITOR, window.display_affinity);
  EXPECT_EQ(kMaximizedAndFocused, FirstCalls(window));
  EXPECT_EQ(u"Exam", window.title);

  ASSERT_EQ(1u, observed.browsers.size());
  const sim::BrowserRecord& browser = observed.browsers[0];
  EXPECT_EQ(kDefaultStartAddress, browser.initial_url);
  EXPECT_EQ(kDefaultStartAddress, browser.frames.at(0).url);
  EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, browser.runtime_style);
  // Ties the browser to the one window, so the two records describe the same pair.
  EXPECT_EQ(window.id, browser.window_id);
  EXPECT_TRUE(browser.has_focus);
}

// Both requests were refused while the browser was closing, yet the window is gone after the run:
// it went by itself once the browser had closed, without a third request.
TEST_F(FirstBrowserScenarioTest, WindowClosesOnlyAfterItsBrowserAndEndsTheRun) {
  Observed observed;
  EXPECT_EQ(0, StartAndClose({"tessera"}, observed));

  EXPECT_TRUE(observed.open_after_first_close);
  EXPECT_TRUE(observed.open_after_second_close);
  // Read again from the engine, since the records in `observed` date from before the close.
  const std::vector<sim::WindowRecord> windows = engine_->Windows();
  ASSERT_EQ(1u, windows.size());
  EXPECT_TRUE(windows[0].destroyed);
  EXPECT_TRUE(engine_->Browsers().at(0).closed);
  EXPECT_EQ(1, engine_->QuitMessageLoopCalls());
  EXPECT_FALSE(engine_->Stalled());
  EXPECT_TRUE(engine_->Failures().empty());
  EXPECT_TRUE(engine_->LeaksAtShutdown().empty());
}

// No switch given at launch changes a start-up choice.
class LaunchSwitchTest : public FirstBrowserScenarioTest,
                         public testing::WithParamInterface<std::string> {};

// The switch is passed as a launch argument, and the window and browser must come out as they do
// without it.
TEST_P(LaunchSwitchTest, ChangesNothing) {
  Observed observed;
  EXPECT_EQ(0, StartAndClose({"tessera", GetParam()}, observed));

  ASSERT_EQ(1u, observed.windows.size());
  EXPECT_TRUE(observed.windows[0].is_views);
  EXPECT_EQ(CEF_SHOW_STATE_MAXIMIZED, observed.windows[0].initial_show_state);
  EXPECT_EQ(kMaximizedAndFocused, FirstCalls(observed.windows[0]));
  ASSERT_EQ(1u, observed.browsers.size());
  EXPECT_EQ(kDefaultStartAddress, observed.browsers[0].initial_url);
  EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, observed.browsers[0].runtime_style);
}

// Given to OpenFirstBrowser directly, switches like these do take effect, as with a url that
// replaces the start address. With the prefix left empty and no name generator, the cases are
// numbered 0 to 4.
INSTANTIATE_TEST_SUITE_P(,
                         LaunchSwitchTest,
                         testing::Values("--url=https://elsewhere.example/",
                                         "--use-native",
                                         "--initial-show-state=minimized",
                                         "--initial-show-state=hidden",
                                         "--initial-show-state=normal"));

}  // namespace
