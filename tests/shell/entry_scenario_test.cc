// The entry's paths, in this process: what the runtime is given and which
// runtime calls happen on each path.

#include <string>
#include <utility>
#include <vector>

#include "app/start_address.h"
#include "cef_sim.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "tests/shell/exit_paths.h"
#include "tests/shell/settings_fields.h"
#include "tests/shell/shell_runner.h"
#include "tests/sim/environment.h"

namespace {

// Sets the engine's knobs for the life of the object.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(
      std::vector<std::pair<std::string, std::string>> variables)
      : variables_(std::move(variables)) {
    for (const auto& [name, value] : variables_)
      setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : variables_)
      unsetenv(name.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const std::vector<std::pair<std::string, std::string>> variables_;
};

class EntryScenarioTest : public testing::Test {
 protected:
  sim::ScopedEngine engine_;
};

class ExitPathTest : public EntryScenarioTest,
                     public testing::WithParamInterface<ExitPath> {};

TEST_P(ExitPathTest, EndsWithItsExitCodeAndWholeTrace) {
  const ExitPath& path = GetParam();
  std::vector<std::string> arguments = {"tessera"};
  arguments.insert(arguments.end(), path.switches.begin(), path.switches.end());
  int exit_code = -1;
  {
    const ScopedEnvironment environment(path.environment);
    exit_code = RunShell(arguments);
  }
  EXPECT_EQ(path.exit_code, exit_code);
  EXPECT_THAT(engine_->Events(), testing::ElementsAreArray(path.trace));
  EXPECT_TRUE(engine_->Failures().empty());
}

// Every path but the one that needs another runtime library loaded.
std::vector<ExitPath> InProcessExitPaths() {
  std::vector<ExitPath> paths;
  for (const ExitPath& path : ExitPaths()) {
    if (!path.other_interface_version)
      paths.push_back(path);
  }
  return paths;
}

INSTANTIATE_TEST_SUITE_P(InProcess,
                         ExitPathTest,
                         testing::ValuesIn(InProcessExitPaths()),
                         [](const testing::TestParamInfo<ExitPath>& info) {
                           return info.param.name;
                         });

TEST_F(EntryScenarioTest, BrowserProcessRunsWithFixedSettings) {
  engine_->SetOrigin(kDefaultStartAddress, {});
  engine_->WhenIdle([&] { engine_->RequestClose(engine_->Windows()[0].id); });
  EXPECT_EQ(0, RunShell());

  // root_cache_path stays empty and persist_session_cookies 0, as in a
  // default record: every other field keeps its default too, but for the
  // proxy that this test's build has built in.
  CefSettings expected;
  expected.user_agent_product = "Tessera/1.0";
  expected.proxy_server = "http://proxy.test:3128";
  EXPECT_EQ(Fields(expected), Fields(engine_->Settings()));
  ASSERT_EQ(1u, engine_->Browsers().size());
  EXPECT_EQ(Fields(CefBrowserSettings()),
            Fields(engine_->Browsers()[0].settings));

  const std::string user_agent = engine_->UserAgent();
  EXPECT_NE(std::string::npos, user_agent.find(" Tessera/1.0"));
  EXPECT_EQ(std::string::npos, user_agent.find("Chrome/"));
  EXPECT_TRUE(engine_->LeaksAtShutdown().empty());
}

}  // namespace
