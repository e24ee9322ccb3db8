// A stop from outside: every browser closes without its page being asked,
// and the process ends with 0.

#include <thread>

#include "app/start_address.h"
#include "app/stop_request.h"
#include "cef_sim.h"
#include "gtest/gtest.h"
#include "handler/simple_handler.h"
#include "tests/shell/runtime_test.h"
#include "tests/shell/shell_runner.h"

namespace {

TEST(StopRequestScenarioTest, ClosesTheWindowAPageWouldHoldAndEndsWithZero) {
  sim::ScopedEngine engine;
  // A window close would wait on this page for good.
  engine->SetOrigin(kDefaultStartAddress, {.holds_close = true});
  bool open_before_stop = false;
  engine->WhenIdle([&] {
    open_before_stop = !engine->Browsers().at(0).closed;
    // As the stop signals' own thread asks.
    std::thread([] { RequestStop(); }).join();
  });

  EXPECT_EQ(0, RunShell());

  EXPECT_TRUE(open_before_stop);
  EXPECT_TRUE(engine->Browsers().at(0).closed);
  EXPECT_TRUE(engine->Windows().at(0).destroyed);
  EXPECT_EQ(1, engine->QuitMessageLoopCalls());
  EXPECT_FALSE(engine->Stalled());
}

class StopRequestTest : public RuntimeTest {};

TEST_F(StopRequestTest, BeforeAnyBrowserEndsTheLoop) {
  RequestStop();
  engine_->RunUntilIdle();
  EXPECT_EQ(1, engine_->QuitMessageLoopCalls());
}

TEST_F(StopRequestTest, ClosesEveryBrowserAndEndsTheLoopOnce) {
  engine_->SetOrigin(kDefaultStartAddress, {.holds_close = true});
  CefRefPtr<SimpleHandler> handler(new SimpleHandler(true));
  CefWindowInfo window_info;
  window_info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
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
  EXPECT_EQ(1, engine_->QuitMessageLoopCalls());
}

}  // namespace
