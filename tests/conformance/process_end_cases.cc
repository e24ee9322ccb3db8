// What the client hears when the process that runs its page ends, as a
// table of cases run against every engine: the page ends idle, in the
// middle of its load, or while a close waits on it, and each case lists
// every load, display, request and life span call the client saw, in order
// (visit.h). The protocol is the runtime's (core/browser.h).

#include <ostream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/conformance/table.h"
#include "tests/conformance/user.h"
#include "tests/conformance/visit.h"

namespace {

struct Case {
  const char* name;
  Scenario scenario;
  Sequence expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// --- Scenarios ---

void EndsIdle(Visit& visit) {
  if (!visit.Open(SitePage::kPlain))
    return;
  visit.user().EndPageProcess(visit.browser());
  visit.user().RunUntilIdle();
  visit.Close();
}

void EndsWhileTheMainFrameLoads(Visit& visit) {
  visit.Start(SitePage::kStalls);
  if (!visit.AwaitStarted(1))
    return;
  visit.user().EndPageProcess(visit.browser());
  if (visit.AwaitSettled(1))
    visit.Close();
}

// The shell's recovery: a new load once the page is gone.
void EndsThenLoadsAgain(Visit& visit) {
  visit.Start(SitePage::kStalls);
  if (!visit.AwaitStarted(1))
    return;
  visit.user().EndPageProcess(visit.browser());
  if (!visit.AwaitSettled(1))
    return;
  visit.browser()->GetMainFrame()->LoadURL(
      visit.user().SiteUrl(SitePage::kSecond));
  if (visit.AwaitSettled(2))
    visit.Close();
}

void EndsWhileACloseWaitsOnIt(Visit& visit) {
  if (!visit.Open(SitePage::kAsksBeforeLeaving))
    return;
  // The page asks before it goes only once the user has been at it.
  visit.user().ClickPage(visit.browser());
  visit.user().RunUntilIdle();
  visit.RequestClose();
  visit.user().RunUntilIdle();
  if (visit.IsClosed())
    return;
  visit.Note("the close waits on the page");
  visit.user().EndPageProcess(visit.browser());
  visit.AwaitClosed();
}

// --- Expected sequences ---

const Sequence kCreated = Client({"OnAfterCreated"});
const Sequence kClosed = Client({"OnBeforeClose"});
// The stalled page's load, up to its document's arrival.
const Sequence kStallStarted = Client(
    {"OnLoadingStateChange loading", "OnBeforeBrowse main /stalls explicit",
     "OnAddressChange /stalls", "OnLoadStart main explicit"});

std::vector<Case> Cases() {
  return {
      {"EndsIdle", EndsIdle,
       Join({kCreated, Loaded("/plain", "explicit"),
             Client({"OnRenderProcessTerminated killed"}), kClosed})},
      // Loading settles once, before the client hears of the end, and the
      // load that never finished has no end of its own.
      {"EndsWhileTheMainFrameLoads", EndsWhileTheMainFrameLoads,
       Join({kCreated, kStallStarted,
             Client({"OnLoadingStateChange settled",
                     "OnRenderProcessTerminated killed"}),
             kClosed})},
      {"EndsThenLoadsAgain", EndsThenLoadsAgain,
       Join({kCreated, kStallStarted,
             Client({"OnLoadingStateChange settled",
                     "OnRenderProcessTerminated killed"}),
             Loaded("/second", "explicit", "", " back"), kClosed})},
      // The page can no longer object: the close goes on, and the client
      // hears of the close only.
      {"EndsWhileACloseWaitsOnIt", EndsWhileACloseWaitsOnIt,
       Join({kCreated,
             Loaded("/asks-before-leaving", "explicit"),
             {"test: the close waits on the page"},
             kClosed})},
  };
}

class ProcessEndConformanceTest : public TableTest<Case> {};

TEST_P(ProcessEndConformanceTest, ClientHearsTheEndInOrder) {
  EXPECT_EQ(Lines(RecordVisit(*user_, GetParam().scenario)),
            Lines(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ProcessEndConformanceTest,
                         testing::ValuesIn(Cases()),
                         CaseName());

}  // namespace
