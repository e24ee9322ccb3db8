/*
 * Checks how the window delegate builds, shows and closes a window around a browser view. The
 * fixture creates the view and its window, lets the engine run until idle and returns the window's
 * record, whose list of calls reveals the order of the delegate's steps. Closing takes two stages:
 * the delegate refuses while its browser is open, and the window goes once the browser has closed.
 * A delegate without a view lets its window close at once.
 */
#include "views/shell_window_delegate.h"
#include "views/shell_browser_view_delegate.h"

#include <ostream>
#include <string>
#include <vector>

#include "handler/simple_handler.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"

namespace {

struct ShowStateCase {
  std::string name;
  cef_show_state_t show_state;
  // The calls the window must have recorded, in exactly this order.
  std::vector<std::string> calls;
  bool shown;
  bool focused;
};

// Names the case in test output.
void PrintTo(const ShowStateCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

// Every state maximises before the view is added. Only the first three maximise again after Show
// and then ask for focus; a minimised window stops at Show, and a hidden one is never shown.
const ShowStateCase kShowStateCases[] = {
    {"Normal",
     CEF_SHOW_STATE_NORMAL,
     {"Maximize", "AddChildView", "Show", "Maximize", "RequestFocus"},
     true,
     true},
    {"Maximized",
     CEF_SHOW_STATE_MAXIMIZED,
     {"Maximize", "AddChildView", "Show", "Maximize", "RequestFocus"},
     true,
     true},
    {"Fullscreen",
     CEF_SHOW_STATE_FULLSCREEN,
     {"Maximize", "AddChildView", "Show", "Maximize", "RequestFocus"},
     true,
     true},
    {"Minimized",
     CEF_SHOW_STATE_MINIMIZED,
     {"Maximize", "AddChildView", "Show"},
     true,
     false},
    {"Hidden",
     CEF_SHOW_STATE_HIDDEN,
     {"Maximize", "AddChildView"},
     false,
     false},
};

class ShellWindowDelegateTest : public RuntimeTest {
 protected:
  CefRefPtr<CefBrowserView> CreateBrowserView() {
    return CefBrowserView::CreateBrowserView(
        new SimpleHandler(true, SettingsOf(Profile::kDefault)),
        "https://start.example/", CefBrowserSettings(), nullptr, nullptr,
        new ShellBrowserViewDelegate(CEF_RUNTIME_STYLE_ALLOY,
                                     SettingsOf(Profile::kDefault)));
  }

  // Opens a window for `view` and returns its record once idle.
  sim::WindowRecord OpenWindow(CefRefPtr<CefBrowserView> view,
                               cef_show_state_t show_state) {
    CefWindow::CreateTopLevelWindow(
        new ShellWindowDelegate(view, CEF_RUNTIME_STYLE_ALLOY, show_state,
                                SettingsOf(Profile::kDefault)));
    // Creation may leave work queued, so the record is read only once the engine has settled.
    engine_->RunUntilIdle();
    const std::vector<sim::WindowRecord> windows = engine_->Windows();
    EXPECT_EQ(1u, windows.size());
    // A failed EXPECT does not leave the function, so an empty list still needs a value to return.
    return windows.empty() ? sim::WindowRecord() : windows.back();
  }
};

class ShowStateTest : public ShellWindowDelegateTest,
                      public testing::WithParamInterface<ShowStateCase> {};

TEST_P(ShowStateTest, CreatesWindowInOrder) {
  const ShowStateCase& expected = GetParam();
  // This reference ends with the test body, before TearDown checks that nothing is still held.
  CefRefPtr<CefBrowserView> view = CreateBrowserView();
  const sim::WindowRecord window = OpenWindow(view, expected.show_state);

  EXPECT_EQ(expected.calls, window.calls);
  EXPECT_EQ(expected.show_state, window.initial_show_state);
  EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, window.runtime_style);
  // Given no initial bounds, the runtime sizes the window as the delegate
  // prefers.
  EXPECT_EQ(800, window.bounds.width);
  EXPECT_EQ(600, window.bounds.height);
  EXPECT_EQ(expected.shown, window.shown);
  // True even for the hidden window, whose single Maximize comes before its view is added.
  EXPECT_TRUE(window.maximized);
  ASSERT_EQ(1u, window.child_view_ids.size());
  // A focused view id of 0 means that no view has the focus.
  EXPECT_EQ(expected.focused ? window.child_view_ids[0] : 0,
            window.focused_view_id);
}

INSTANTIATE_TEST_SUITE_P(AllStates,
                         ShowStateTest,
                         testing::ValuesIn(kShowStateCases),
                         [](const testing::TestParamInfo<ShowStateCase>& info) {
                           return info.param.name;
                         });

TEST_F(ShellWindowDelegateTest, RefusesToCloseUntilTheBrowserHasClosed) {
  const sim::WindowRecord window =
      OpenWindow(CreateBrowserView(), CEF_SHOW_STATE_MAXIMIZED);
  ASSERT_EQ(1u, engine_->Browsers().size());

  engine_->RequestClose(window.id);
  EXPECT_FALSE(engine_->Window(window.id)->destroyed);
  // A second request before the engine runs must not force the window shut while the browser is
  // still open.
  engine_->RequestClose(window.id);
  EXPECT_FALSE(engine_->Window(window.id)->destroyed);
  EXPECT_FALSE(engine_->Browsers()[0].closed);

  // The browser's close completes only here, and the window then follows without a further
  // request.
  engine_->RunUntilIdle();
  EXPECT_TRUE(engine_->Browsers()[0].closed);
  EXPECT_TRUE(engine_->Window(window.id)->destroyed);
}

TEST_F(ShellWindowDelegateTest, WithoutViewShowsAnEmptyWindowThatMayClose) {
  // With no view there is nothing to add or focus, yet the window is still maximised on both sides
  // of Show.
  const sim::WindowRecord window = OpenWindow(nullptr, CEF_SHOW_STATE_NORMAL);
  EXPECT_EQ((std::vector<std::string>{"Maximize", "Show", "Maximize"}),
            window.calls);
  EXPECT_TRUE(window.child_view_ids.empty());

  // No RunUntilIdle is needed, as there is no browser to wait for.
  engine_->RequestClose(window.id);
  EXPECT_TRUE(engine_->Window(window.id)->destroyed);
}

TEST_F(ShellWindowDelegateTest, DropsTheViewWhenTheWindowIsDestroyed) {
  CefRefPtr<CefBrowserView> view = CreateBrowserView();
  CefRefPtr<ShellWindowDelegate> delegate(new ShellWindowDelegate(
      view, CEF_RUNTIME_STYLE_ALLOY, CEF_SHOW_STATE_NORMAL,
      SettingsOf(Profile::kDefault)));
  // The delegate holds a reference of its own beside the test's.
  EXPECT_FALSE(view->HasOneRef());

  // Called directly, since no window was created for this delegate.
  delegate->OnWindowDestroyed(nullptr);
  EXPECT_TRUE(view->HasOneRef());
  // With no view left the window may close at once.
  EXPECT_TRUE(delegate->CanClose(nullptr));

  // The delegate gave up its reference earlier, so destroying it must not release the view a
  // second time.
  delegate = nullptr;
  EXPECT_TRUE(view->HasOneRef());
}

}  // namespace
