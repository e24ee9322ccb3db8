// The end of a page's process: what the client hears, what is left of the
// page, and a close that was waiting on the page.

#include <string>

#include "gmock/gmock.h"
#include "tests/sim/sim_test.h"

namespace {

using testing::AnyOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

using RenderProcessTest = SimTest;

// One way for the process to end: the status and code given to the engine, and the text the client
// should receive with them.
struct Ending {
  cef_termination_status_t status;
  int error_code;
  const char* text;
};

// One browser goes through all the endings in turn, which also shows that it survives each of them
// and can load a page again.
TEST_F(RenderProcessTest, ClientHearsEachEndingAndThePageKeepsOnlyItsAddress) {
  sim::Page page;
  page.body = "main document";
  // Gives the page a second frame, checked below as frames[1].
  page.frames = {"https://frame.example/"};
  engine_->SetOrigin(kStartUrl, page);
  engine_->SetOrigin("https://frame.example/", sim::Page());
  const Ending kEndings[] = {
      {TS_ABNORMAL_TERMINATION, 1, "the render process ended abnormally"},
      {TS_PROCESS_WAS_KILLED, 9, "the render process was killed"},
      {TS_PROCESS_CRASHED, 11, "the render process crashed"},
      {TS_PROCESS_OOM, 0, "the render process ran out of memory"},
      {TS_LAUNCH_FAILED, 0, "the render process could not start"},
      {TS_INTEGRITY_FAILURE, 0,
       "the render process failed its code integrity check"},
  };
  OpenNativeBrowser();
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.text);
    // Loads the page afresh in each round, because the ending before it emptied the document and
    // detached the sub-frame.
    engine_->Navigate(1, kStartUrl);
    engine_->RunUntilIdle();
    engine_->TerminateRenderProcess(1, ending.status, ending.error_code);
    engine_->RunUntilIdle();

    // The log grows over the rounds, so only its last entry belongs to this ending. Being last
    // also means that no load or close callback followed it.
    EXPECT_EQ(client_->Names().back(),
              "OnRenderProcessTerminated " + std::to_string(ending.status) +
                  " " + std::to_string(ending.error_code) + " " + ending.text);
    const sim::BrowserRecord browser = *engine_->Browser(1);
    EXPECT_FALSE(browser.closed);
    EXPECT_EQ(browser.frames[0].url, kStartUrl);
    EXPECT_EQ(browser.frames[0].document, "");
    EXPECT_FALSE(browser.frames[0].loading);
    // The sub-frame's record stays in the list and is only marked as detached, so its index
    // remains valid.
    EXPECT_TRUE(browser.frames[1].detached);
  }
}

// The process ends before the loop has run the navigation, so the client must hear neither a
// start, an end nor an error for it.
TEST_F(RenderProcessTest, LoadInProgressStopsUnreported) {
  OpenNativeBrowser();
  engine_->SetOrigin("https://start.example/next", sim::Page());
  engine_->Navigate(1, "https://start.example/next");
  engine_->TerminateRenderProcess(1, TS_PROCESS_CRASHED);
  engine_->RunUntilIdle();

  EXPECT_THAT(
      client_->Names(),
      Not(Contains(AnyOf(HasSubstr("OnLoadStart https://start.example/next"),
                         HasSubstr("OnLoadEnd https://start.example/next"),
                         HasSubstr("OnLoadError")))));
  // The new address never took effect, so the frame still shows the page loaded before.
  EXPECT_EQ(engine_->Browser(1)->frames[0].url, kStartUrl);
  EXPECT_FALSE(engine_->Browser(1)->frames[0].loading);
}

// The dialogs the page asked for have no page left to answer: the runtime
// dismisses them before the client hears of the end.
TEST_F(RenderProcessTest, RuntimeDialogsOnShowAreDismissed) {
  OpenNativeBrowser();
  engine_->OpenFileChooser(1);
  engine_->Print(1);
  // Lets both dialogs appear first; otherwise there would be nothing to dismiss.
  engine_->RunUntilIdle();
  engine_->TerminateRenderProcess(1, TS_PROCESS_CRASHED);
  engine_->RunUntilIdle();

  // The match is exact, so it also fixes the order: the dialogs are dismissed in the order they
  // were opened.
  EXPECT_THAT(engine_->Browser(1)->desktop,
              testing::ElementsAre("file chooser: runtime dialog",
                                   "print: runtime dialog",
                                   "file chooser: runtime dialog dismissed",
                                   "print: runtime dialog dismissed"));
  EXPECT_THAT(client_->Names(),
              Contains(HasSubstr("OnRenderProcessTerminated")));
  EXPECT_FALSE(engine_->Browser(1)->closed);
}

TEST_F(RenderProcessTest, CloseHeldByThePageGoesOnOnceItsProcessEnds) {
  sim::Page page;
  // Makes the page keep the browser open when a close is requested.
  page.holds_close = true;
  engine_->SetOrigin(kStartUrl, page);
  OpenViewsBrowser();
  const int window = engine_->Browser(1)->window_id;
  engine_->RequestClose(window);
  engine_->RunUntilIdle();
  // Without a close that is really pending, the checks below would prove nothing about the process
  // ending.
  ASSERT_FALSE(engine_->Browser(1)->closed) << "the page held the close";

  // With the page gone nothing holds the close any more, so it runs to its end without a second
  // request.
  engine_->TerminateRenderProcess(1, TS_PROCESS_WAS_KILLED);
  engine_->RunUntilIdle();

  EXPECT_TRUE(engine_->Browser(1)->closed);
  EXPECT_TRUE(engine_->Window(window)->destroyed);
  const std::vector<std::string> calls = client_->Names();
  // A browser that is already closing reports only its close, not the loss of its process.
  EXPECT_THAT(calls, Not(Contains(HasSubstr("OnRenderProcessTerminated"))));
  EXPECT_THAT(calls, Contains("OnBeforeClose"));
}

}  // namespace
