// A stop from outside: every browser closes without its page being asked,
// whatever the page has open, and the process ends with 0.

#include <algorithm>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/start_address.h"
#include "app/stop_request.h"
#include "cef_sim.h"
#include "gmock/gmock.h"
#include "handler/simple_handler.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"
#include "tests/shell/shell_runner.h"

namespace {

using testing::ElementsAre;

// As the stop signals' own thread asks.
void StopFromOutside(sim::Engine& engine) {
  // The join makes sure RequestStop() has returned before the caller goes on. The engine parameter
  // is there to fit CloseCase::close.
  std::thread([] { RequestStop(); }).join();
}

void CloseTheWindow(sim::Engine& engine) {
  engine.RequestClose(engine.Windows().at(0).id);
}

TEST(StopRequestScenarioTest, ClosesTheWindowAPageWouldHoldAndEndsWithZero) {
  sim::ScopedEngine engine;
  // A window close would wait on this page for good.
  engine->SetOrigin(kDefaultStartAddress, {.holds_close = true});
  // Recorded just before the stop, so the test can tell a browser closed by the stop from one that
  // had closed already.
  bool open_before_stop = false;
  // Registered ahead of RunShell(), which returns only when the shell has ended; by then it would
  // be too late to ask for a stop.
  engine->WhenIdle([&] {
    open_before_stop = !engine->Browsers().at(0).closed;
    StopFromOutside(sim::Engine::Get());
  });

  EXPECT_EQ(0, RunShell());

  EXPECT_TRUE(open_before_stop);
  EXPECT_TRUE(engine->Browsers().at(0).closed);
  EXPECT_TRUE(engine->Windows().at(0).destroyed);
  EXPECT_EQ(1, engine->QuitMessageLoopCalls());
  EXPECT_FALSE(engine->Stalled());
}

TEST(StopRequestScenarioTest, EndsAShellWhosePageHoldsTheWindowsClose) {
  sim::ScopedEngine engine;
  // The user closed the window, and the page holds the close: a leave-page
  // question is on show, which nobody answers.
  engine->SetOrigin(kDefaultStartAddress, {.holds_close = true});
  bool held = false;
  engine->WhenIdle([&] { CloseTheWindow(sim::Engine::Get()); });
  // Runs at a later idle than the close above, when that close has had its effect. A browser still
  // open here is one the page is holding.
  engine->WhenIdle([&] {
    held = !engine->Browsers().at(0).closed;
    StopFromOutside(sim::Engine::Get());
  });

  EXPECT_EQ(0, RunShell());

  EXPECT_TRUE(held);
  EXPECT_TRUE(engine->Browsers().at(0).closed);
  EXPECT_TRUE(engine->Windows().at(0).destroyed);
  EXPECT_EQ(1, engine->QuitMessageLoopCalls());
  EXPECT_FALSE(engine->Stalled());
}

// The runtime's own dialogs, on show when the shell is stopped or its window
// closed: each goes, dismissed, before the browser does.
struct DialogCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*open)(sim::Engine& engine, int browser);
  // The entry expected on the browser's desktop when the dialog opens. With " dismissed" added, it
  // is also the entry expected when the dialog goes.
  std::string shown;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.name;
}

const DialogCase kDialogCases[] = {
    {"PrintDialog",
     [](sim::Engine& engine, int browser) { engine.Print(browser); },
     "print: runtime dialog"},
    {"FileChooser",
     [](sim::Engine& engine, int browser) { engine.OpenFileChooser(browser); },
     "file chooser: runtime dialog"},
};

struct CloseCase {
  const char* name;
  void (*close)(sim::Engine& engine);
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

const CloseCase kCloseCases[] = {{"Stop", StopFromOutside},
                                 {"WindowClose", CloseTheWindow}};

// Each dialog is crossed with each way of closing, which gives two times two, so four tests.
class DialogOnShowTest
    : public testing::TestWithParam<std::tuple<DialogCase, CloseCase>> {};

TEST_P(DialogOnShowTest, IsDismissedBeforeTheBrowserCloses) {
  const auto& [dialog, close] = GetParam();
  sim::ScopedEngine engine;
  engine->SetOrigin(kDefaultStartAddress, {.body = "exam"});
  // The browser is looked up inside the callback, since none exists yet when the callback is
  // registered.
  engine->WhenIdle(
      [&] { dialog.open(sim::Engine::Get(), engine->Browsers().at(0).id); });
  engine->WhenIdle([&] { close.close(sim::Engine::Get()); });

  EXPECT_EQ(0, RunShell());

  const sim::BrowserRecord browser = engine->Browsers().at(0);
  EXPECT_TRUE(browser.closed);
  // Exact and in order: the dialog is shown once, dismissed once, and nothing else appears.
  EXPECT_THAT(browser.desktop,
              ElementsAre(dialog.shown, dialog.shown + " dismissed"));
  // The engine's event log names the browser first, so for id 1 the search is for "browser 1
  // OnBeforeClose".
  const std::string prefix = "browser " + std::to_string(browser.id) + " ";
  const std::vector<std::string> events = engine->Events();
  const auto dismissed = std::find(events.begin(), events.end(),
                                   prefix + dialog.shown + " dismissed");
  const auto closed =
      std::find(events.begin(), events.end(), prefix + "OnBeforeClose");
  // An event that is missing gives end(), which is less than nothing, so a missing dismissal fails
  // here. A missing close would pass as the greater value, and the next check catches that.
  EXPECT_LT(dismissed, closed);
  EXPECT_NE(closed, events.end());
}

INSTANTIATE_TEST_SUITE_P(Dialogs,
                         DialogOnShowTest,
                         testing::Combine(testing::ValuesIn(kDialogCases),
                                          testing::ValuesIn(kCloseCases)),
                         [](const auto& info) {
                           // Gives names such as PrintDialogOnStop and FileChooserOnWindowClose.
                           return std::string(std::get<0>(info.param).name) +
                                  "On" + std::get<1>(info.param).name;
                         });

class StopRequestTest : public RuntimeTest {};

TEST_F(StopRequestTest, BeforeAnyBrowserEndsTheLoop) {
  // With no browser open there is no close for the end of the loop to follow, so the request has
  // to end it by itself.
  RequestStop();
  engine_->RunUntilIdle();
  EXPECT_EQ(1, engine_->QuitMessageLoopCalls());
}

TEST_F(StopRequestTest, ClosesEveryBrowserAndEndsTheLoopOnce) {
  // The page would hold an ordinary close, so a stop that asked it first would leave both browsers
  // open.
  engine_->SetOrigin(kDefaultStartAddress, {.holds_close = true});
  CefRefPtr<SimpleHandler> handler(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  CefWindowInfo window_info;
  window_info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
  // Both browsers share one handler, which therefore has to keep track of more than one.
  for (int i = 0; i < 2; ++i) {
    CefBrowserHost::CreateBrowser(window_info, handler, kDefaultStartAddress,
                                  CefBrowserSettings(), nullptr, nullptr);
  }
  engine_->RunUntilIdle();
  ASSERT_EQ(2u, engine_->Browsers().size());

  RequestStop();
  engine_->RunUntilIdle();

  for (const sim::BrowserRecord& browser : engine_->Browsers())
    EXPECT_TRUE(browser.closed) << "browser " << browser.id;
  // Two browsers close but the loop is told to quit once, not once for each.
  EXPECT_EQ(1, engine_->QuitMessageLoopCalls());
}

}  // namespace
