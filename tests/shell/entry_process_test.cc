// The real executable on the sim engine, as separate processes: what each
// exit path does, seen through the engine's trace.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "tests/shell/child_process.h"

namespace {

class EntryProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    char path[] = "/tmp/tessera-trace-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_NE(-1, fd);
    close(fd);
    unlink(path);
    trace_path_ = path;
  }
  void TearDown() override { unlink(trace_path_.c_str()); }

  ChildResult Run(std::vector<std::string> switches,
                  std::vector<std::pair<std::string, std::string>> env) {
    std::vector<std::string> arguments = {TESSERA_SIM_EXECUTABLE};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    env.emplace_back("TESSERA_SIM_TRACE", trace_path_);
    return RunChild(arguments, env);
  }

  // The trace file; empty when the engine never wrote one.
  std::string Trace() const {
    std::ifstream in(trace_path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  bool Traced(const std::string& event) const {
    return Trace().find(event) != std::string::npos;
  }

  std::string trace_path_;
};

TEST_F(EntryProcessTest, SubProcessEndsWithTheRuntimesExitCode) {
  const ChildResult result =
      Run({"--type=renderer"}, {{"TESSERA_SIM_SUBPROCESS_EXIT_CODE", "7"}});
  EXPECT_EQ(7, result.exit_code);
  EXPECT_TRUE(Traced("cef_sandbox_info_create"));
  EXPECT_TRUE(Traced("CefExecuteProcess"));
  EXPECT_TRUE(Traced("cef_sandbox_info_destroy"));
  EXPECT_FALSE(Traced("CefInitialize"));
}

TEST_F(EntryProcessTest, FailedInitializationEndsWithItsExitCode) {
  const ChildResult result = Run({}, {{"TESSERA_SIM_INIT_EXIT_CODE", "5"}});
  EXPECT_EQ(5, result.exit_code);
  EXPECT_TRUE(Traced("CefInitialize"));
  EXPECT_FALSE(Traced("CefRunMessageLoop"));
  EXPECT_FALSE(Traced("CefShutdown"));
  EXPECT_TRUE(Traced("cef_sandbox_info_destroy"));
}

TEST_F(EntryProcessTest, NormalRunEndsWithZeroWhenTheWindowCloses) {
  const ChildResult result = Run({}, {{"TESSERA_SIM_AUTOCLOSE", "1"}});
  EXPECT_EQ(0, result.exit_code);
  EXPECT_TRUE(Traced("CefRunMessageLoop"));
  EXPECT_TRUE(Traced("CefShutdown"));
  EXPECT_TRUE(Traced("cef_sandbox_info_destroy"));
  // Nothing leaked, stalled or failed.
  EXPECT_EQ("", result.standard_error);
  // The browser gained the focus once, when it came; the load that ended
  // afterwards found it focused still.
  EXPECT_EQ("FOCUS GOTTEN\n", result.standard_output);
}

TEST_F(EntryProcessTest, RuntimeOfAnotherVersionEndsAtOnceWithZero) {
  const ChildResult result =
      Run({}, {{"LD_LIBRARY_PATH", TESSERA_SIM_MISMATCH_DIR},
               {"TESSERA_SIM_AUTOCLOSE", "1"}});
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ("", Trace());
  EXPECT_EQ("", result.standard_error);
}

}  // namespace
