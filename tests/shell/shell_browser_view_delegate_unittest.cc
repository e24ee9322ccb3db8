#include "views/shell_browser_view_delegate.h"

#include <ostream>
#include <string>
#include <vector>

#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"
#include "views/shell_window_delegate.h"

namespace {

// A client that leaves popups to the runtime, so that popup browser views
// reach the view delegate. (The shell's own handler never lets one through.)
class PopupAllowingClient : public CefClient {
  IMPLEMENT_REFCOUNTING(PopupAllowingClient);
};

class ShellBrowserViewDelegateTest : public RuntimeTest {
 protected:
  // The first browser's window, as the start-up step opens it in `profile`.
  int OpenMainBrowser(Profile profile = Profile::kDefault) {
    CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
        new PopupAllowingClient, "https://start.example/", CefBrowserSettings(),
        nullptr, nullptr,
        new ShellBrowserViewDelegate(CEF_RUNTIME_STYLE_ALLOY,
                                     SettingsOf(profile)));
    CefWindow::CreateTopLevelWindow(
        new ShellWindowDelegate(view, CEF_RUNTIME_STYLE_ALLOY,
                                CEF_SHOW_STATE_MAXIMIZED, SettingsOf(profile)));
    engine_->RunUntilIdle();
    EXPECT_EQ(1u, engine_->Browsers().size());
    return engine_->Browsers().at(0).id;
  }

  // Checks that browser `popup_id` got a window of its own from the
  // delegate: normal show state, yet maximised, focused and in Alloy style.
  void ExpectOwnMaximizedWindow(int popup_id) {
    const std::optional<sim::BrowserRecord> popup = engine_->Browser(popup_id);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->is_popup);
    EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, popup->runtime_style);
    const std::optional<sim::WindowRecord> window =
        engine_->Window(popup->window_id);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->is_views);
    EXPECT_EQ(CEF_SHOW_STATE_NORMAL, window->initial_show_state);
    EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, window->runtime_style);
    EXPECT_EQ((std::vector<std::string>{"Maximize", "AddChildView", "Show",
                                        "Maximize", "RequestFocus"}),
              window->calls);
    EXPECT_TRUE(window->maximized);
  }
};

TEST_F(ShellBrowserViewDelegateTest, ReportsItsRuntimeStyle) {
  CefRefPtr<ShellBrowserViewDelegate> delegate(new ShellBrowserViewDelegate(
      CEF_RUNTIME_STYLE_ALLOY, SettingsOf(Profile::kDefault)));
  EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, delegate->GetBrowserRuntimeStyle());
  const int main_id = OpenMainBrowser();
  EXPECT_EQ(CEF_RUNTIME_STYLE_ALLOY, engine_->Browser(main_id)->runtime_style);
}

TEST_F(ShellBrowserViewDelegateTest, GivesEveryPopupItsOwnWindow) {
  const int main_id = OpenMainBrowser();
  engine_->RequestPopup(main_id, {.target_url = "https://popup.example/"});
  engine_->RunUntilIdle();
  ASSERT_EQ(2u, engine_->Browsers().size());
  const int popup_id = engine_->Browsers()[1].id;
  ExpectOwnMaximizedWindow(popup_id);

  // A popup of the popup is handled by the same delegate, the same way.
  engine_->RequestPopup(popup_id, {.target_url = "https://nested.example/"});
  engine_->RunUntilIdle();
  ASSERT_EQ(3u, engine_->Browsers().size());
  EXPECT_EQ(popup_id, engine_->Browsers()[2].opener_id);
  ExpectOwnMaximizedWindow(engine_->Browsers()[2].id);
  EXPECT_EQ(3u, engine_->Windows().size());
}

TEST_F(ShellBrowserViewDelegateTest, TreatsDevToolsLikeAnyPopup) {
  const int main_id = OpenMainBrowser();
  engine_->ShowDevTools(main_id);
  engine_->RunUntilIdle();
  ASSERT_EQ(2u, engine_->Browsers().size());
  EXPECT_TRUE(engine_->Browsers()[1].is_devtools);
  ExpectOwnMaximizedWindow(engine_->Browsers()[1].id);
}

struct PopupProfileCase {
  Profile profile;
  // Whether the window manager can minimise the popup's window.
  bool minimised;
};

void PrintTo(const PopupProfileCase& c, std::ostream* os) {
  PrintTo(c.profile, os);
}

class PopupProfileTest : public ShellBrowserViewDelegateTest,
                         public testing::WithParamInterface<PopupProfileCase> {
};

// A popup's window is as locked down as the first: it is the delegate that
// hands the first window's settings on.
TEST_P(PopupProfileTest, PopupWindowKeepsTheFirstWindowsProfile) {
  const int main_id = OpenMainBrowser(GetParam().profile);
  engine_->RequestPopup(main_id, {.target_url = "https://popup.example/"});
  engine_->RunUntilIdle();
  ASSERT_EQ(2u, engine_->Browsers().size());
  const int window = engine_->Browsers()[1].window_id;

  engine_->WindowManagerSets(window, CEF_SHOW_STATE_MINIMIZED);
  engine_->RunUntilIdle();
  EXPECT_EQ(GetParam().minimised, engine_->Window(window)->minimized);
  if (!GetParam().minimised) {
    EXPECT_TRUE(engine_->Window(window)->maximized);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ,
    PopupProfileTest,
    testing::Values(PopupProfileCase{Profile::kDefault, true},
                    PopupProfileCase{Profile::kStrict, false}),
    [](const auto& info) { return NameOf(info.param.profile); });

}  // namespace
