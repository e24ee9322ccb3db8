// The runtime's end with windows and browsers still open, as a table of
// cases: each opens what its scenario says, lets go of its own references
// as the shell does, and ends the runtime; every client call recorded on
// the way, the end callbacks of the shutdown above all, must be the same
// on every engine, each once and in the core's order.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "include/cef_browser.h"
#include "tests/conformance/recording.h"
#include "tests/conformance/sequences.h"
#include "tests/conformance/table.h"
#include "tests/conformance/user.h"

namespace {

// What a case opened and the steps it takes with it; every step is recorded
// as "test: ...".
class ShutdownScene {
 public:
  ShutdownScene(User& user, PopupScript popup_script)
      : user_(user),
        recorder_(std::make_shared<Recorder>()),
        client_(new RecordingClient(recorder_, ClientScript())),
        view_delegate_(
            new RecordingBrowserViewDelegate(recorder_, "view", popup_script)) {
    SetDefaultClient(
        new RecordingClient(recorder_, ClientScript(), " (default client)"));
  }
  ~ShutdownScene() { SetDefaultClient(nullptr); }
  ShutdownScene(const ShutdownScene&) = delete;
  ShutdownScene& operator=(const ShutdownScene&) = delete;

  Sequence Entries() const { return recorder_->Entries(); }
  User& user() { return user_; }
  CefRefPtr<CefBrowser> browser() const {
    return view_ ? view_->GetBrowser() : nullptr;
  }
  CefRefPtr<CefWindow> window() const { return window_; }

  void Note(const std::string& what) { recorder_->Add("test", what); }

  // False, noted, when the engine gave up first.
  bool Await(const std::string& what, const std::function<bool()>& done) {
    if (user_.RunUntil(done))
      return true;
    Note("gave up waiting for " + what);
    return false;
  }

  // The window ("window") with its view ("view") and the page of the main
  // browser ("main") loaded. `close_with_browser` as for
  // RecordingWindowDelegate::Options.
  bool OpenPage(bool close_with_browser = false) {
    view_ = CefBrowserView::CreateBrowserView(client_, user_.PageUrl(),
                                              CefBrowserSettings(), nullptr,
                                              nullptr, view_delegate_);
    RecordingWindowDelegate::Options options;
    options.close_with_browser = close_with_browser;
    window_ = CefWindow::CreateTopLevelWindow(
        new RecordingWindowDelegate(recorder_, "window", view_, options));
    if (!view_ || !window_) {
      Note("the runtime made no view or window");
      return false;
    }
    Note("window created");
    return Await("the page", [this] { return client_->main_page_loaded(); });
  }

  // The main browser in a native window of its own, created.
  bool OpenNativeBrowser() {
    CefWindowInfo window_info;
    window_info.window_name = "native";
    window_info.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    window_info.bounds =
        CefRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    if (!CefBrowserHost::CreateBrowser(window_info, client_, user_.PageUrl(),
                                       CefBrowserSettings(), nullptr,
                                       nullptr)) {
      Note("the runtime made no browser");
      return false;
    }
    return Await("the browser", [this] {
      return recorder_->HasEntryStartingWith("main: OnAfterCreated");
    });
  }

  // A popup of the main browser, let through, with its browser created.
  bool OpenPopup() {
    user_.ClickForPopup(browser());
    return Await("the popup's browser", [this] {
      return recorder_->HasEntryStartingWith("popup: OnAfterCreated");
    });
  }

  // The shell lets go of the runtime's objects before it ends the runtime;
  // from here on the loads' reports are recorded too, since nothing of the
  // page's runs between this and the end.
  void ShutDown() {
    view_ = nullptr;
    window_ = nullptr;
    view_delegate_ = nullptr;
    client_ = nullptr;
    SetDefaultClient(nullptr);
    recorder_->RecordLoads();
    Note("shutting down");
    user_.ShutDownRuntime();
    Note("shut down");
  }

 private:
  User& user_;
  const std::shared_ptr<Recorder> recorder_;
  CefRefPtr<RecordingClient> client_;
  CefRefPtr<RecordingBrowserViewDelegate> view_delegate_;
  CefRefPtr<CefBrowserView> view_;
  CefRefPtr<CefWindow> window_;
};

using Scenario = std::function<void(ShutdownScene&)>;

void WindowOpen(ShutdownScene& scene) {
  if (scene.OpenPage())
    scene.ShutDown();
}

void NativeBrowserOpen(ShutdownScene& scene) {
  if (scene.OpenNativeBrowser())
    scene.ShutDown();
}

void PopupOpen(ShutdownScene& scene) {
  if (scene.OpenPage() && scene.OpenPopup())
    scene.ShutDown();
}

// The page goes elsewhere and the runtime ends before anything of that
// load could answer.
void PageMidLoad(ShutdownScene& scene) {
  if (!scene.OpenPage())
    return;
  scene.browser()->GetMainFrame()->LoadURL(
      scene.user().SiteUrl(SitePage::kSecond));
  scene.ShutDown();
}

// The window's close waits on its browser's, which is under way: the
// page's answer and DoClose are still to come, and never do.
void CloseUnderWay(ShutdownScene& scene) {
  if (!scene.OpenPage(/*close_with_browser=*/true))
    return;
  scene.window()->Close();
  scene.ShutDown();
}

struct Case {
  std::string name;
  PopupScript popup;
  Scenario scenario;
  Sequence expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

PopupScript Popup(bool give_delegate, bool place_in_own_window) {
  PopupScript script;
  script.give_delegate = give_delegate;
  script.place_in_own_window = place_in_own_window;
  return script;
}

const Sequence kMainWindowOpened = Join({WindowCreated("window", "view"),
                                         {"test: window created"},
                                         BrowserCreated("main", "view")});

// Neither the window's delegate nor the client is asked; every window goes
// in the order of creation with the browsers its views hold.
const Sequence kMainWindowDestroyed =
    Join({{"test: shutting down"}, WindowDestroyed("window", "view", "main")});

std::vector<Case> Cases() {
  return {
      {"WindowOpen",
       {},
       WindowOpen,
       Join({kMainWindowOpened, kMainWindowDestroyed, {"test: shut down"}})},
      {"NativeBrowserOpen",
       {},
       NativeBrowserOpen,
       {"main: OnAfterCreated", "test: shutting down", "main: OnBeforeClose",
        "test: shut down"}},
      {"PopupInOpenersWindowOpen",
       Popup(/*give_delegate=*/true, /*place_in_own_window=*/true), PopupOpen,
       Join({kMainWindowOpened,
             PopupOpened("popup view", "popup window"),
             kMainWindowDestroyed,
             WindowDestroyed("popup window", "popup view", "popup"),
             {"test: shut down"}})},
      {"PopupInRuntimeWindowOpen",
       Popup(/*give_delegate=*/false, /*place_in_own_window=*/false), PopupOpen,
       Join({kMainWindowOpened,
             PopupOpened("", ""),
             kMainWindowDestroyed,
             WindowDestroyed("", "", "popup"),
             {"test: shut down"}})},
      // The load ends with its browser: no report of it at all.
      {"PageMidLoad",
       {},
       PageMidLoad,
       Join({kMainWindowOpened, kMainWindowDestroyed, {"test: shut down"}})},
      {"CloseUnderWay",
       {},
       CloseUnderWay,
       Join({kMainWindowOpened,
             {"window: CanClose -> false"},
             kMainWindowDestroyed,
             {"test: shut down"}})},
  };
}

class ShutdownConformanceTest : public TableTest<Case> {};

TEST_P(ShutdownConformanceTest, OpenThingsEndWithTheRuntime) {
  const Case& c = GetParam();
  Sequence actual;
  {
    ShutdownScene scene(*user_, c.popup);
    c.scenario(scene);
    actual = scene.Entries();
  }
  EXPECT_EQ(Lines(actual), Lines(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ShutdownConformanceTest,
                         testing::ValuesIn(Cases()),
                         CaseName());

}  // namespace
