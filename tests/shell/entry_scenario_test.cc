// The entry's paths, in this process: what the runtime is given and which
// runtime calls happen on each path.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/start_address.h"
#include "cef_sim.h"
#include "gtest/gtest.h"
#include "tests/shell/shell_runner.h"
#include "tests/sim/environment.h"

namespace {

class EntryScenarioTest : public testing::Test {
 protected:
  bool Happened(const std::string& event) const {
    const std::vector<std::string> events = engine_->Events();
    return std::any_of(events.begin(), events.end(),
                       [&](const auto& e) { return e.rfind(event, 0) == 0; });
  }

  sim::ScopedEngine engine_;
};

TEST_F(EntryScenarioTest, SubProcessReturnsTheRuntimesExitCode) {
  setenv("TESSERA_SIM_SUBPROCESS_EXIT_CODE", "9", 1);
  const int exit_code = RunShell({"tessera", "--type=renderer"});
  unsetenv("TESSERA_SIM_SUBPROCESS_EXIT_CODE");
  EXPECT_EQ(9, exit_code);
  EXPECT_TRUE(Happened("CefExecuteProcess"));
  EXPECT_FALSE(Happened("CefInitialize"));
  EXPECT_FALSE(engine_->IsInitialized());
}

TEST_F(EntryScenarioTest, FailedInitializationSkipsLoopAndShutdown) {
  engine_->FailInitialize(23);
  EXPECT_EQ(23, RunShell());
  EXPECT_TRUE(Happened("CefInitialize"));
  EXPECT_FALSE(Happened("CefRunMessageLoop"));
  EXPECT_FALSE(Happened("CefShutdown"));
}

TEST_F(EntryScenarioTest, BrowserProcessRunsWithFixedSettings) {
  engine_->SetOrigin(kDefaultStartAddress, {});
  engine_->WhenIdle([&] { engine_->RequestClose(engine_->Windows()[0].id); });
  EXPECT_EQ(0, RunShell());

  EXPECT_TRUE(Happened("CefRunMessageLoop"));
  EXPECT_TRUE(Happened("CefShutdown"));
  const CefSettings& settings = engine_->Settings();
  EXPECT_TRUE(settings.root_cache_path.empty());
  EXPECT_TRUE(settings.cache_path.empty());
  EXPECT_EQ(0, settings.persist_session_cookies);
  EXPECT_EQ(0, settings.no_sandbox);
  EXPECT_EQ(0, settings.multi_threaded_message_loop);
  EXPECT_EQ(0, settings.external_message_pump);
  EXPECT_EQ(0, settings.windowless_rendering_enabled);
  EXPECT_EQ(0, settings.command_line_args_disabled);
  EXPECT_EQ(u"Tessera/1.0", settings.user_agent_product.ToString16());
  const std::string user_agent = engine_->UserAgent();
  EXPECT_NE(std::string::npos, user_agent.find(" Tessera/1.0"));
  EXPECT_EQ(std::string::npos, user_agent.find("Chrome/"));
  EXPECT_TRUE(engine_->LeaksAtShutdown().empty());
}

}  // namespace
