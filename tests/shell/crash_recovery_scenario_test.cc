// A page whose process died: the shell reloads it a few times a minute,
// then shows the stopped page; a close the shell asked for stays a close.

#include <string>
#include <vector>

#include "app/first_browser.h"
#include "app/start_address.h"
#include "app/startup_options.h"
#include "handler/simple_handler.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"

namespace {

// Markup in the address shows whether the stopped page escapes it.
constexpr char kExamPage[] = "https://exam.example/task?a=1&b=<2>";
// The same address with & written as &amp; and the angle brackets as &lt; and &gt;. It is spelled
// out by hand, so a change to kExamPage has to be repeated here.
constexpr char kExamPageAsText[] =
    "https://exam.example/task?a=1&amp;b=&lt;2&gt;";

// One way for the render process to end and what must follow. The name also becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct RecoveryCase {
  const char* name;
  bool alloy_style;
  cef_termination_status_t status;
  // What the main frame shows once the reloads are spent; empty: the dead
  // page, left to the runtime.
  std::string stopped_page;
};

// The stopped page in full. The test compares it byte for byte, so a change of wording or markup
// in the shell's page has to be made here as well.
std::string StoppedPage(const std::string& reason) {
  return std::string("<html><body bgcolor=\"white\"><h2>The page at URL ") +
         kExamPageAsText + " stopped working: " + reason +
         ".</h2></body></html>";
}

// GoogleTest finds this by argument type; without it a failing case would be printed as raw bytes.
void PrintTo(const RecoveryCase& c, std::ostream* os) {
  *os << c.name;
}

class CrashRecoveryScenarioTest : public RuntimeTest {
 protected:
  // Both origins are set before the browser opens, because opening it already loads the start
  // address. A failed ASSERT leaves only this helper, not the calling test, which would then go on
  // with browser_ still 0.
  void OpenShell(CefRefPtr<CefCommandLine> options, sim::Page start_page) {
    engine_->SetOrigin(kDefaultStartAddress, std::move(start_page));
    engine_->SetOrigin(kExamPage, {.body = "task"});
    OpenFirstBrowser(options, SettingsOf(Profile::kDefault));
    engine_->RunUntilIdle();
    ASSERT_EQ(1u, engine_->Browsers().size());
    browser_ = engine_->Browsers()[0].id;
  }

  // Runs the engine until idle after the death, so that the reload or the stopped page it sets off
  // is in place when the caller looks.
  void Kill(cef_termination_status_t status) {
    engine_->TerminateRenderProcess(browser_, status);
    engine_->RunUntilIdle();
  }

  // Counts page loads of exactly this address over the whole run. Other requests are left out, and
  // the stopped page does not count because its data: address differs.
  int NavigationsTo(const std::string& url) const {
    int count = 0;
    for (const sim::RequestRecord& request : engine_->Requests())
      count += request.is_navigation && request.url == url;
    return count;
  }

  // Looks the frame up anew on each call and returns a copy, so call it again after Kill instead
  // of keeping an earlier result.
  sim::FrameRecord MainFrame() const {
    return engine_->Browser(browser_)->frames.at(0);
  }

  int browser_ = 0;
};

class RecoveryTest : public CrashRecoveryScenarioTest,
                     public testing::WithParamInterface<RecoveryCase> {};

// The test's own navigation is the first load and three deaths add one load each, so the count
// goes 2, 3, 4. The fourth death must leave it at 4 and bring up the final state instead.
TEST_P(RecoveryTest, ReloadsThreeTimesAMinuteThenShowsWhyThePageStopped) {
  CefRefPtr<CefCommandLine> options = BuildStartupOptions();
  // The start-up options carry use-alloy-style, so the Chrome-style case builds its own set
  // without it and repeats only the show state.
  if (!GetParam().alloy_style) {
    options = CefCommandLine::CreateCommandLine();
    options->AppendSwitchWithValue("initial-show-state", "maximized");
  }
  OpenShell(options, {});
  engine_->Navigate(browser_, kExamPage);
  engine_->RunUntilIdle();

  for (int reload = 1; reload <= 3; ++reload) {
    Kill(GetParam().status);
    EXPECT_EQ(1 + reload, NavigationsTo(kExamPage)) << "reload " << reload;
    EXPECT_EQ(kExamPage, MainFrame().url);
    EXPECT_EQ("task", MainFrame().document);
  }
  // The three reloads are spent by now, so this death must not cause another navigation.
  Kill(GetParam().status);

  EXPECT_EQ(4, NavigationsTo(kExamPage));
  // In Chrome style the shell puts nothing in place of the dead page: the address stays and the
  // document is empty.
  if (GetParam().stopped_page.empty()) {
    EXPECT_EQ(kExamPage, MainFrame().url);
    EXPECT_EQ("", MainFrame().document);
  } else {
    // rfind from position 0 can match only at the very start, so 0 means the address has this
    // prefix; otherwise it returns npos.
    EXPECT_EQ(0u, MainFrame().url.rfind("data:text/html;base64,", 0));
    EXPECT_EQ(GetParam().stopped_page, MainFrame().document);
  }
  // Recovery takes place in the same browser and window: none is added and none is closed.
  EXPECT_EQ(1u, engine_->Windows().size());
  EXPECT_FALSE(engine_->Browser(browser_)->closed);
}

INSTANTIATE_TEST_SUITE_P(
    Endings,
    RecoveryTest,
    testing::Values(RecoveryCase{"Crash", true, TS_PROCESS_CRASHED,
                                 StoppedPage("it crashed")},
                    RecoveryCase{"OutOfMemory", true, TS_PROCESS_OOM,
                                 StoppedPage("it ran out of memory")},
                    RecoveryCase{"KilledFromOutside", true,
                                 TS_PROCESS_WAS_KILLED,
                                 StoppedPage("it crashed")},
                    RecoveryCase{"AbnormalEnd", true, TS_ABNORMAL_TERMINATION,
                                 StoppedPage("it crashed")},
                    RecoveryCase{"ChromeStyle", false, TS_PROCESS_CRASHED, ""}),
    [](const testing::TestParamInfo<RecoveryCase>& info) {
      return info.param.name;
    });

// The browser is created directly with an empty address instead of through OpenShell, so there is
// no page of its own to reload when the process dies.
TEST_F(CrashRecoveryScenarioTest,
       PageThatNeverCommittedReloadsTheStartAddress) {
  // Nothing asks for this origin before the death, so the one navigation counted at the end can
  // only be the recovery.
  engine_->SetOrigin(kDefaultStartAddress, {.body = "start"});
  CefWindowInfo window_info;
  // Must agree with the true given to SimpleHandler below, which is the handler's Alloy flag.
  window_info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
  CefBrowserHost::CreateBrowser(
      window_info, new SimpleHandler(true, SettingsOf(Profile::kDefault)), "",
      CefBrowserSettings(), nullptr, nullptr);
  engine_->RunUntilIdle();
  ASSERT_EQ(1u, engine_->Browsers().size());
  browser_ = engine_->Browsers()[0].id;
  ASSERT_EQ("", MainFrame().url);

  Kill(TS_PROCESS_CRASHED);

  EXPECT_EQ(1, NavigationsTo(kDefaultStartAddress));
  EXPECT_EQ("start", MainFrame().document);
}

// The page holds the close, which leaves a browser that is closing but still open. A death in that
// state must finish the close, not start a recovery.
TEST_F(CrashRecoveryScenarioTest,
       ProcessEndingDuringTheShellsCloseIsNotReloaded) {
  OpenShell(BuildStartupOptions(), {.holds_close = true});
  const int window = engine_->Windows()[0].id;
  engine_->RequestClose(window);
  engine_->RunUntilIdle();
  ASSERT_FALSE(engine_->Browser(browser_)->closed) << "the page held the close";

  Kill(TS_PROCESS_WAS_KILLED);

  // The one navigation is the load at start-up; a reload after the death would make it 2.
  EXPECT_EQ(1, NavigationsTo(kDefaultStartAddress));
  EXPECT_TRUE(engine_->Browser(browser_)->closed);
  EXPECT_TRUE(engine_->Window(window)->destroyed);
  EXPECT_EQ(1, engine_->QuitMessageLoopCalls());
}

}  // namespace
