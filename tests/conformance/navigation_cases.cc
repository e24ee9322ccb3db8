// The order in which the runtime reports navigations and loads, as a table
// of cases run against every engine: each case visits pages of the site
// (site.h) through the runtime interface and the user, and lists every
// load, display, request and life span call its client saw, in order
// (visit.h).

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/conformance/sequences.h"
#include "tests/conformance/table.h"
#include "tests/conformance/user.h"
#include "tests/conformance/visit.h"

namespace {

// One row of the table. The expected sequence is the whole recording from creation to close, with
// the scenario's own notes at their place among the client's calls.
struct Case {
  // Each row gives a string literal, so the pointer stays valid however often a case is copied.
  const char* name;
  Scenario scenario;
  Sequence expected;
};

// GoogleTest finds this overload by argument type and prints a failing case by its name; without
// it the struct would be dumped as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// --- Scenarios ---

void PlainLoad(Visit& visit) {
  if (visit.Open(SitePage::kPlain))
    visit.Close();
}

// One Open leads to two loads: the unreachable page fails and settles, then the data: page loads
// and settles. Closing after the first would cut the second short.
void FailedLoadShowsTheClientsPage(Visit& visit) {
  // The client's own page settles the second load.
  if (visit.Open(SitePage::kUnreachable) && visit.AwaitSettled(2))
    visit.Close();
}

void RedirectChain(Visit& visit) {
  if (!visit.Open(SitePage::kRedirectFirst))
    return;
  // The whole chain is one load that settles once, so nothing more is awaited here. The count is
  // noted before Close so that its entry stands ahead of OnBeforeClose.
  visit.NoteRequests(SitePage::kRedirectSecond, "the second hop");
  visit.Close();
}

void LinkToARefusedPage(Visit& visit) {
  if (!visit.Open(SitePage::kLinkToRefused))
    return;
  visit.user().ClickPage(visit.browser());
  // A refused navigation still reports loading, an error and settled, so it counts as the second
  // load and this wait can end.
  if (!visit.AwaitSettled(2))
    return;
  visit.NoteRequests(SitePage::kRefused, "the refused page");
  visit.Close();
}

// The popup's address loads in the same browser, so the count of settled loads simply goes on from
// the opener's 1 to 2.
void PopupFromThePage(Visit& visit) {
  if (!visit.Open(SitePage::kPopupFromPage))
    return;
  visit.user().ClickPage(visit.browser());
  if (visit.AwaitSettled(2))
    visit.Close();
}

// Apart from the first page's address, the calls expected are those of a popup opened by the page
// itself.
void PopupFromACrossSiteFrame(Visit& visit) {
  if (!visit.Open(SitePage::kPopupFromCrossSiteFrame))
    return;
  visit.user().ClickPage(visit.browser());
  if (visit.AwaitSettled(2))
    visit.Close();
}

void PopupFromASandboxedFrame(Visit& visit) {
  if (!visit.Open(SitePage::kPopupFromSandboxedFrame))
    return;
  visit.user().ClickPage(visit.browser());
  // The load refused to the frame also ends in a settled report, which makes it the second; only
  // then is the server's count read.
  if (!visit.AwaitSettled(2))
    return;
  visit.NoteRequests(SitePage::kSecond, "the popup's page");
  visit.Close();
}

// The settled counts run over the whole visit: /plain is 1, /second 2, back to /plain 3, forward
// to /second 4. Each step waits for the one before, since going back or forward needs the history
// entry that the earlier load leaves.
void BackAndForward(Visit& visit) {
  if (!visit.Open(SitePage::kPlain))
    return;
  // Loading by URL is reported as "explicit", unlike a click in the page, which is reported as
  // "link".
  visit.browser()->GetMainFrame()->LoadURL(
      visit.user().SiteUrl(SitePage::kSecond));
  if (!visit.AwaitSettled(2))
    return;
  visit.browser()->GoBack();
  if (!visit.AwaitSettled(3))
    return;
  visit.browser()->GoForward();
  if (visit.AwaitSettled(4))
    visit.Close();
}

void Reload(Visit& visit) {
  if (!visit.Open(SitePage::kPlain))
    return;
  // Reloading adds no history entry: the expected load differs from the first only in being
  // reported as "reload".
  visit.browser()->Reload();
  if (visit.AwaitSettled(2))
    visit.Close();
}

// --- Expected sequences ---

const Sequence kCreated = Client({"OnAfterCreated"});
// Ends every row, so a scenario that stops before its Close does not match by accident of a
// shorter recording.
const Sequence kClosed = Client({"OnBeforeClose"});

// The last arguments of Loaded tell where the history can go, before and after the page changes.
// In BackAndForward they chain: /second goes from nothing to " back", the return to /plain from "
// back" to " forward", and /second again from " forward" to " back". A row with a new step must
// carry on from the state the previous load left.
std::vector<Case> Cases() {
  return {
      {"PlainLoad", PlainLoad,
       Join({kCreated, Loaded("/plain", "explicit"), kClosed})},
      {"FailedLoadShowsTheClientsPage", FailedLoadShowsTheClientsPage,
       Join({kCreated,
             Client({"OnLoadingStateChange loading",
                     "OnBeforeBrowse main /unreachable explicit",
                     "OnLoadError main -102 /unreachable",
                     "OnLoadingStateChange settled",
                     "OnLoadingStateChange loading",
                     "OnBeforeBrowse main data: explicit",
                     "OnAddressChange data:", "OnLoadStart main explicit",
                     "OnLoadEnd main 200", "OnLoadingStateChange settled"}),
             kClosed})},
      {"RedirectChain", RedirectChain,
       Join({kCreated,
             Client({"OnLoadingStateChange loading",
                     "OnBeforeBrowse main /redirect-first explicit",
                     "OnBeforeBrowse main /redirect-second explicit redirect",
                     "OnBeforeBrowse main /plain explicit redirect",
                     "OnAddressChange /plain", "OnLoadStart main explicit",
                     "OnLoadEnd main 200", "OnLoadingStateChange settled"}),
             {"test: the second hop requested 1 times"},
             kClosed})},
      // Refused before its request left: the server never hears of it.
      {"LinkToARefusedPage", LinkToARefusedPage,
       Join({kCreated,
             Loaded("/link-to-refused", "explicit"),
             Client({"OnLoadingStateChange loading",
                     "OnBeforeBrowse main /refused link gesture -> refused",
                     "OnLoadError main -3 /refused",
                     "OnLoadingStateChange settled"}),
             {"test: the refused page requested 0 times"},
             kClosed})},
      // The popup loads in place as the page's own navigation.
      {"PopupFromThePage", PopupFromThePage,
       Join({kCreated, Loaded("/popup-from-page", "explicit"),
             Client({"OnBeforePopup /second"}),
             Loaded("/second", "link", "", " back", " gesture"), kClosed})},
      // A frame may: its navigation, with the frame as the referrer.
      {"PopupFromACrossSiteFrame", PopupFromACrossSiteFrame,
       Join({kCreated, Loaded("/popup-from-cross-site-frame", "explicit"),
             Client({"OnBeforePopup /second"}),
             Loaded("/second", "link", "", " back", " gesture"), kClosed})},
      // A frame that may not navigate the top frame changes nothing: the
      // runtime refuses the load before the client is asked.
      {"PopupFromASandboxedFrame", PopupFromASandboxedFrame,
       Join({kCreated,
             Loaded("/popup-from-sandboxed-frame", "explicit"),
             Client({"OnBeforePopup /second", "OnLoadingStateChange loading",
                     "OnLoadError main -3 /second",
                     "OnLoadingStateChange settled"}),
             {"test: the popup's page requested 0 times"},
             kClosed})},
      {"BackAndForward", BackAndForward,
       Join({kCreated, Loaded("/plain", "explicit"),
             Loaded("/second", "explicit", "", " back"),
             Loaded("/plain", "link+history", " back", " forward"),
             Loaded("/second", "link+history", " forward", " back"), kClosed})},
      {"Reload", Reload,
       Join({kCreated, Loaded("/plain", "explicit"), Loaded("/plain", "reload"),
             kClosed})},
  };
}

class NavigationConformanceTest : public TableTest<Case> {};

// The comparison is of complete sequences, so a call that is missing, extra or out of place fails
// the case.
TEST_P(NavigationConformanceTest, LoadsAreReportedInOrder) {
  EXPECT_EQ(Lines(RecordVisit(*user_, GetParam().scenario)),
            Lines(GetParam().expected));
}

// Makes one test of each row. GoogleTest requires parameterized test names to be unique and made
// of letters, digits and underscores, which a new row's name should respect.
INSTANTIATE_TEST_SUITE_P(Table,
                         NavigationConformanceTest,
                         testing::ValuesIn(Cases()),
                         CaseName());

}  // namespace
