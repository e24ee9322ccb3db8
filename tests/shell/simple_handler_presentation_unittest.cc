// What the handler shows: the window title, the focus report and the error
// page of a failed load.

#include <string>

#include "app/first_browser.h"
#include "app/start_address.h"
#include "app/startup_options.h"
#include "cef_parser.h"
#include "handler/error_page.h"
#include "handler/simple_handler.h"
#include "tests/shell/runtime_test.h"
#include "views/shell_browser_view_delegate.h"
#include "views/shell_window_delegate.h"

namespace {

constexpr char kFrameUrl[] = "https://exam.example/frame";

class SimpleHandlerPresentationTest : public RuntimeTest {
 protected:
  // The shell's first browser, in a Views window or a native one.
  void OpenShell(bool native = false) {
    CefRefPtr<CefCommandLine> options = BuildStartupOptions();
    if (native)
      options->AppendSwitch("use-native");
    OpenFirstBrowser(options);
    engine_->RunUntilIdle();
    ASSERT_EQ(1u, engine_->Browsers().size());
    browser_ = engine_->Browsers()[0].id;
  }

  sim::BrowserRecord Browser() const { return *engine_->Browser(browser_); }
  sim::WindowRecord Window() const {
    return *engine_->Window(Browser().window_id);
  }

  int browser_ = 0;
};

TEST_F(SimpleHandlerPresentationTest, ViewsWindowTakesThePagesTitle) {
  engine_->SetOrigin(kDefaultStartAddress, {.title = "Prüfung – 試験"});
  OpenShell();
  EXPECT_EQ(u"Prüfung – 試験", Window().title);
  engine_->SetTitle(browser_, "");
  engine_->RunUntilIdle();
  EXPECT_EQ(u"", Window().title);
}

TEST_F(SimpleHandlerPresentationTest, NativeWindowTakesThePagesTitle) {
  engine_->SetOrigin(kDefaultStartAddress, {.title = "Exam"});
  OpenShell(/*native=*/true);
  EXPECT_FALSE(Window().is_views);
  EXPECT_EQ(u"Exam", Window().title);

  // Characters beyond the basic plane too: the code units go through as
  // they are.
  engine_->SetTitle(browser_, "Ω \U0001F600");
  engine_->RunUntilIdle();
  EXPECT_EQ(u"Ω \U0001F600", Window().title);
  engine_->SetTitle(browser_, "");
  engine_->RunUntilIdle();
  EXPECT_EQ(u"", Window().title);
}

TEST_F(SimpleHandlerPresentationTest, EveryFocusGainIsReported) {
  engine_->SetOrigin(kDefaultStartAddress, {.frames = {kFrameUrl}});
  engine_->SetOrigin(kFrameUrl, {});
  testing::internal::CaptureStdout();
  OpenShell();
  // Each finished load focuses the browser again.
  engine_->TakeFocusAway();
  engine_->Navigate(browser_, "https://exam.example/next");
  engine_->SetOrigin("https://exam.example/next", {});
  engine_->RunUntilIdle();
  const std::string output = testing::internal::GetCapturedStdout();

  EXPECT_TRUE(Browser().has_focus);
  EXPECT_EQ(2, Browser().focus_gains);
  EXPECT_EQ("FOCUS GOTTEN\nFOCUS GOTTEN\n", output);
}

TEST_F(SimpleHandlerPresentationTest, FailedLoadShowsTheErrorPage) {
  // No origin answers the start address: its host does not resolve.
  OpenShell();
  const sim::FrameRecord main_frame = Browser().frames.at(0);
  EXPECT_EQ(0u, main_frame.url.rfind("data:text/html;base64,", 0));
  EXPECT_EQ(
      std::string("<html><body bgcolor=\"white\"><h2>Failed to load URL ") +
          kDefaultStartAddress +
          " with error net::ERR_NAME_NOT_RESOLVED (-105).</h2></body>"
          "</html>",
      main_frame.document);
  EXPECT_EQ(1, main_frame.loads_ended);
}

TEST_F(SimpleHandlerPresentationTest, ErrorPagesOwnLoadFocusesAgain) {
  engine_->SetOrigin(kDefaultStartAddress, {});
  OpenShell();
  engine_->TakeFocusAway();
  engine_->Navigate(browser_, "https://unresolvable.example/");
  engine_->RunUntilIdle();
  const sim::BrowserRecord browser = Browser();
  EXPECT_NE(std::string::npos, browser.frames.at(0).document.find(
                                   "Failed to load URL "
                                   "https://unresolvable.example/"));
  EXPECT_TRUE(browser.has_focus);
  EXPECT_EQ(2, browser.focus_gains);
}

TEST_F(SimpleHandlerPresentationTest, FailedSubFrameShowsTheErrorPageAlone) {
  engine_->SetOrigin(kDefaultStartAddress,
                     {.body = "<p>exam</p>", .frames = {kFrameUrl}});
  engine_->SetOrigin(
      kFrameUrl, {.failure = sim::LoadFailure{ERR_CONNECTION_REFUSED,
                                              "net::ERR_CONNECTION_REFUSED"}});
  OpenShell();
  const sim::BrowserRecord browser = Browser();
  EXPECT_EQ(kDefaultStartAddress, browser.frames.at(0).url);
  ASSERT_EQ(2u, browser.frames.size());
  EXPECT_NE(std::string::npos,
            browser.frames[1].document.find(
                "with error net::ERR_CONNECTION_REFUSED (-102)."));
}

TEST_F(SimpleHandlerPresentationTest, CancelledLoadKeepsThePage) {
  engine_->SetOrigin(kDefaultStartAddress, {.body = "<p>exam</p>"});
  OpenShell();
  engine_->SetOrigin("https://exam.example/slow", {});
  engine_->Navigate(browser_, "https://exam.example/slow");
  engine_->CancelLoad(browser_);
  engine_->RunUntilIdle();
  EXPECT_EQ(std::string::npos, Browser().frames.at(0).url.find("data:"));
}

TEST_F(SimpleHandlerPresentationTest, OnlyAlloyStyleHandlerShowsErrorPages) {
  engine_->SetOrigin("https://exam.example/", {});
  CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
      new SimpleHandler(true), "https://exam.example/", CefBrowserSettings(),
      nullptr, nullptr, new ShellBrowserViewDelegate(CEF_RUNTIME_STYLE_ALLOY));
  CefWindow::CreateTopLevelWindow(new ShellWindowDelegate(
      view, CEF_RUNTIME_STYLE_ALLOY, CEF_SHOW_STATE_NORMAL));
  engine_->RunUntilIdle();
  CefRefPtr<CefBrowser> browser = view->GetBrowser();
  ASSERT_TRUE(browser);
  const int id = browser->GetIdentifier();

  CefRefPtr<SimpleHandler> chrome_style(new SimpleHandler(false));
  chrome_style->OnLoadError(browser, browser->GetMainFrame(), ERR_FAILED,
                            "net::ERR_FAILED", "https://exam.example/");
  engine_->RunUntilIdle();
  EXPECT_EQ("https://exam.example/", engine_->Browser(id)->frames.at(0).url);

  CefRefPtr<SimpleHandler> alloy_style(new SimpleHandler(true));
  alloy_style->OnLoadError(browser, browser->GetMainFrame(), ERR_FAILED,
                           "net::ERR_FAILED", "https://exam.example/");
  engine_->RunUntilIdle();
  EXPECT_NE(std::string::npos, engine_->Browser(id)->frames.at(0).document.find(
                                   "with error net::ERR_FAILED (-2)."));
}

TEST(ErrorPageTest, MarkupInAddressAndTextStaysText) {
  EXPECT_EQ(
      "<html><body bgcolor=\"white\"><h2>Failed to load URL "
      "https://x.example/?a=&lt;b&gt;&amp;c=&quot;d&quot;&#39; with error "
      "&lt;script&gt;alert(1)&lt;/script&gt; (-2).</h2></body></html>",
      BuildErrorPage("https://x.example/?a=<b>&c=\"d\"'",
                     "<script>alert(1)</script>", -2));
  EXPECT_EQ(
      "<html><body bgcolor=\"white\"><h2>Failed to load URL  with error  "
      "(0).</h2></body></html>",
      BuildErrorPage("", "", 0));
}

TEST(ErrorPageTest, DataAddressDecodesToTheExactBytes) {
  std::string bytes;
  for (int i = 0; i < 256; ++i)
    bytes += static_cast<char>(i);
  bytes += "<h2>Prüfung</h2>";

  const std::string uri = SimpleHandler::BuildDataUri(bytes, "text/html");
  const std::string prefix = "data:text/html;base64,";
  ASSERT_EQ(0u, uri.rfind(prefix, 0));
  const std::string escaped = uri.substr(prefix.size());
  EXPECT_EQ(std::string::npos, escaped.find_first_of("+/="));
  const CefString base64 =
      CefURIDecode(escaped, /*convert_to_utf8=*/true, UU_NORMAL);
  EXPECT_EQ(bytes, CefBase64Decode(base64));
}

}  // namespace
