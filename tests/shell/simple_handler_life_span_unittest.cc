// The handler's registry of browsers: creation, popups kept in place, and the
// quit rule.

#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include "app/first_browser.h"
#include "app/start_address.h"
#include "app/startup_options.h"
#include "handler/simple_handler.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"
#include "views/shell_browser_view_delegate.h"
#include "views/shell_window_delegate.h"

namespace {

constexpr char kFrameUrl[] = "https://start.example/frame";

class SimpleHandlerLifeSpanTest : public RuntimeTest {
 protected:
  // The shell's own first browser, on a start page with one sub-frame.
  int OpenShellBrowser() {
    engine_->SetOrigin(kDefaultStartAddress, {.frames = {kFrameUrl}});
    engine_->SetOrigin(kFrameUrl, {.title = "frame"});
    OpenFirstBrowser(BuildStartupOptions(), SettingsOf(Profile::kDefault));
    engine_->RunUntilIdle();
    EXPECT_EQ(1u, engine_->Browsers().size());
    return engine_->Browsers().at(0).id;
  }

  // A Views browser whose window's shield was taken off again; the browser
  // is browser_view_'s.
  sim::WindowRecord OpenUnshieldedViewsBrowser() {
    browser_view_ = CefBrowserView::CreateBrowserView(
        new SimpleHandler(true, SettingsOf(Profile::kDefault)),
        "https://start.example/", CefBrowserSettings(), nullptr, nullptr,
        new ShellBrowserViewDelegate(CEF_RUNTIME_STYLE_ALLOY,
                                     SettingsOf(Profile::kDefault)));
    CefWindow::CreateTopLevelWindow(new ShellWindowDelegate(
        browser_view_, CEF_RUNTIME_STYLE_ALLOY, CEF_SHOW_STATE_NORMAL,
        SettingsOf(Profile::kDefault)));
    engine_->RunUntilIdle();
    const sim::WindowRecord window = engine_->Windows().at(0);
    SetWindowDisplayAffinity(window.handle, WDA_NONE);
    return window;
  }

  void TearDown() override {
    // Let go before the runtime checks that nothing it handed out is held.
    browser_view_ = nullptr;
    RuntimeTest::TearDown();
  }

  CefRefPtr<CefBrowserView> browser_view_;

  // A browser with a native window of its own, served by `handler`.
  void OpenNativeBrowser(CefRefPtr<SimpleHandler> handler) {
    CefWindowInfo window_info;
    window_info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
    CefBrowserHost::CreateBrowser(window_info, handler,
                                  "https://start.example/",
                                  CefBrowserSettings(), nullptr, nullptr);
    engine_->RunUntilIdle();
  }
};

TEST_F(SimpleHandlerLifeSpanTest, InstanceFollowsTheHandlersLife) {
  EXPECT_EQ(nullptr, SimpleHandler::Instance());
  SimpleHandler* handler =
      new SimpleHandler(true, SettingsOf(Profile::kDefault));
  handler->AddRef();
  EXPECT_EQ(handler, SimpleHandler::Instance());
  handler->Release();
  EXPECT_EQ(nullptr, SimpleHandler::Instance());
}

TEST_F(SimpleHandlerLifeSpanTest, NewBrowserIsShieldedAndFocused) {
  testing::internal::CaptureStderr();
  const int id = OpenShellBrowser();
  const std::string records = testing::internal::GetCapturedStderr();
  const sim::BrowserRecord record = *engine_->Browser(id);
  EXPECT_TRUE(record.has_focus);
  EXPECT_EQ(WDA_MONITOR, engine_->Window(record.window_id)->display_affinity);
  EXPECT_EQ(std::string::npos, records.find("screen captures")) << records;
}

// The system may refuse the shield: the window then stays capturable, and
// whoever runs the shell reads so.
TEST_F(SimpleHandlerLifeSpanTest, RefusedShieldIsRecorded) {
  const sim::WindowRecord window = OpenUnshieldedViewsBrowser();
  CefRefPtr<CefBrowser> browser = browser_view_->GetBrowser();
  ASSERT_TRUE(browser);
  engine_->RefuseDisplayAffinity(window.id);

  CefRefPtr<SimpleHandler> told(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  testing::internal::CaptureStderr();
  told->OnAfterCreated(browser);
  const std::string records = testing::internal::GetCapturedStderr();
  EXPECT_EQ(WDA_NONE, engine_->Window(window.id)->display_affinity);
  EXPECT_NE(std::string::npos, records.find("[ERROR:simple_handler.cc("))
      << records;
  EXPECT_NE(std::string::npos,
            records.find("refused to keep the window out of screen captures"))
      << records;
  told->OnBeforeClose(browser);
}

// OnAfterCreated on its own, for a browser that has neither the focus nor a
// shielded window: the window and the page may do both too, so a second
// handler is told of an existing browser here.
TEST_F(SimpleHandlerLifeSpanTest, AfterCreatedShieldsAndFocusesByItself) {
  const sim::WindowRecord window = OpenUnshieldedViewsBrowser();
  CefRefPtr<CefBrowser> browser = browser_view_->GetBrowser();
  ASSERT_TRUE(browser);
  engine_->TakeFocusAway();
  engine_->RunUntilIdle();
  const int gains = engine_->Browser(browser->GetIdentifier())->focus_gains;

  CefRefPtr<SimpleHandler> told(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  told->OnAfterCreated(browser);
  engine_->RunUntilIdle();
  EXPECT_EQ(WDA_MONITOR, engine_->Window(window.id)->display_affinity);
  EXPECT_TRUE(engine_->Browser(browser->GetIdentifier())->has_focus);
  EXPECT_EQ(gains + 1, engine_->Browser(browser->GetIdentifier())->focus_gains);

  // Its registration holds the browser until it hears of the close.
  told->OnBeforeClose(browser);
}

// Where and how a page asks for a new browser.
struct PopupCase {
  std::string name;
  std::string target_url;
  std::string target_frame_name;
  int frame;
};

// Names the case in test output.
void PrintTo(const PopupCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

const PopupCase kPopupCases[] = {
    {"WindowOpen", "https://popup.example/open", "", 0},
    {"TargetBlankLink", "https://popup.example/blank", "_blank", 0},
    {"NamedWindowFromSubFrame", "https://popup.example/from-frame", "results",
     1},
};

struct DispositionCase {
  const char* name;
  cef_window_open_disposition_t disposition;
};

void PrintTo(const DispositionCase& c, std::ostream* os) {
  *os << c.name;
}

// Every disposition there is, in declared order.
constexpr DispositionCase kDispositionCases[] = {
    {"Unknown", CEF_WOD_UNKNOWN},
    {"CurrentTab", CEF_WOD_CURRENT_TAB},
    {"SingletonTab", CEF_WOD_SINGLETON_TAB},
    {"NewForegroundTab", CEF_WOD_NEW_FOREGROUND_TAB},
    {"NewBackgroundTab", CEF_WOD_NEW_BACKGROUND_TAB},
    {"NewPopup", CEF_WOD_NEW_POPUP},
    {"NewWindow", CEF_WOD_NEW_WINDOW},
    {"SaveToDisk", CEF_WOD_SAVE_TO_DISK},
    {"OffTheRecord", CEF_WOD_OFF_THE_RECORD},
    {"IgnoreAction", CEF_WOD_IGNORE_ACTION},
    {"SwitchToTab", CEF_WOD_SWITCH_TO_TAB},
    {"NewPictureInPicture", CEF_WOD_NEW_PICTURE_IN_PICTURE},
};

constexpr bool ListsEveryDispositionInOrder() {
  for (size_t i = 0; i < std::size(kDispositionCases); ++i) {
    if (kDispositionCases[i].disposition != static_cast<int>(i))
      return false;
  }
  return kDispositionCases[std::size(kDispositionCases) - 1].disposition ==
         CEF_WOD_NEW_PICTURE_IN_PICTURE;
}
static_assert(ListsEveryDispositionInOrder());

using PopupParam = std::tuple<PopupCase, DispositionCase, bool>;

class PopupTest : public SimpleHandlerLifeSpanTest,
                  public testing::WithParamInterface<PopupParam> {};

TEST_P(PopupTest, LoadsInTheAskingBrowsersMainFrame) {
  const auto& [where, disposition, user_gesture] = GetParam();
  engine_->SetOrigin(where.target_url, {.title = "target"});
  const int browser = OpenShellBrowser();

  engine_->RequestPopup(browser,
                        {.target_url = where.target_url,
                         .target_frame_name = where.target_frame_name,
                         .disposition = disposition.disposition,
                         .user_gesture = user_gesture},
                        where.frame);
  engine_->RunUntilIdle();

  ASSERT_EQ(1u, engine_->Browsers().size());
  EXPECT_EQ(1u, engine_->Windows().size());
  const sim::BrowserRecord record = *engine_->Browser(browser);
  EXPECT_EQ(where.target_url, record.frames.at(0).url);
  EXPECT_EQ(u"target", record.title);
}

std::string PopupName(const testing::TestParamInfo<PopupParam>& info) {
  const auto& [where, disposition, user_gesture] = info.param;
  return where.name + disposition.name +
         (user_gesture ? "WithGesture" : "WithoutGesture");
}

INSTANTIATE_TEST_SUITE_P(AllKinds,
                         PopupTest,
                         testing::Combine(testing::ValuesIn(kPopupCases),
                                          testing::ValuesIn(kDispositionCases),
                                          testing::Bool()),
                         PopupName);

TEST_F(SimpleHandlerLifeSpanTest, QuitsOnlyWhenTheLastBrowserHasClosed) {
  CefRefPtr<SimpleHandler> handler(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  OpenNativeBrowser(handler);
  OpenNativeBrowser(handler);
  const std::vector<sim::WindowRecord> windows = engine_->Windows();
  ASSERT_EQ(2u, windows.size());

  // DoClose leaves the closing to the runtime, which takes the window down
  // with the browser.
  engine_->RequestClose(windows[0].id);
  engine_->RunUntilIdle();
  EXPECT_TRUE(engine_->Browsers()[0].closed);
  EXPECT_TRUE(engine_->Window(windows[0].id)->destroyed);
  EXPECT_EQ(0, engine_->QuitMessageLoopCalls());

  engine_->RequestClose(windows[1].id);
  engine_->RunUntilIdle();
  EXPECT_TRUE(engine_->Browsers()[1].closed);
  EXPECT_EQ(1, engine_->QuitMessageLoopCalls());
}

TEST_F(SimpleHandlerLifeSpanTest, UnknownBrowserRemovesNothingButStillTests) {
  CefRefPtr<SimpleHandler> registered(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  OpenNativeBrowser(registered);

  // A browser that `registered` has never seen: another handler's.
  CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)),
      "https://other.example/", CefBrowserSettings(), nullptr, nullptr,
      new ShellBrowserViewDelegate(CEF_RUNTIME_STYLE_ALLOY,
                                   SettingsOf(Profile::kDefault)));
  CefWindow::CreateTopLevelWindow(new ShellWindowDelegate(
      view, CEF_RUNTIME_STYLE_ALLOY, CEF_SHOW_STATE_NORMAL,
      SettingsOf(Profile::kDefault)));
  engine_->RunUntilIdle();
  CefRefPtr<CefBrowser> stranger = view->GetBrowser();
  ASSERT_TRUE(stranger);

  registered->OnBeforeClose(stranger);
  EXPECT_EQ(0, engine_->QuitMessageLoopCalls());

  // The quit test runs whether or not an entry was removed.
  CefRefPtr<SimpleHandler> empty(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  empty->OnBeforeClose(stranger);
  EXPECT_EQ(1, engine_->QuitMessageLoopCalls());

  // `registered` still holds its own browser: closing it quits once more.
  engine_->RequestClose(engine_->Windows()[0].id);
  engine_->RunUntilIdle();
  EXPECT_EQ(2, engine_->QuitMessageLoopCalls());
}

}  // namespace
