// The real executable on the sim engine, as separate processes: what each
// exit path does, seen through the engine's trace.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "tests/shell/child_process.h"
#include "tests/shell/exit_paths.h"

namespace {

// Runs one exit path as a child process. The two sides share only trace_path_: the child gets it
// through its environment and writes there, and the test reads the file once the child has ended.
class EntryProcessTest : public testing::TestWithParam<ExitPath> {
 protected:
  void SetUp() override {
    // mkstemp replaces the X characters in place, so this has to be a writable array and not a
    // string literal.
    char path[] = "/tmp/tessera-trace-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_NE(-1, fd);
    close(fd);
    // Only the unique name is wanted. With the file removed, one that exists later was written by
    // the child.
    unlink(path);
    trace_path_ = path;
  }
  // The file may be missing, as when the engine wrote no trace; unlink then fails and the result
  // is ignored.
  void TearDown() override { unlink(trace_path_.c_str()); }

  // The trace file's lines; none when the engine never wrote one.
  std::vector<std::string> Trace() const {
    // If the file does not exist the stream fails to open, the first getline fails too, and the
    // result is empty, which is what a path with an empty trace expects.
    std::ifstream in(trace_path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  std::string trace_path_;
};

TEST_P(EntryProcessTest, EndsWithItsExitCodeAndWholeTrace) {
  const ExitPath& path = GetParam();
  std::vector<std::string> arguments = {TESSERA_SIM_EXECUTABLE};
  arguments.insert(arguments.end(), path.switches.begin(), path.switches.end());
  std::vector<std::pair<std::string, std::string>> environment =
      path.environment;
  // Added to a copy, because the case itself is const and holds only the knobs of its path.
  environment.emplace_back("TESSERA_SIM_TRACE", trace_path_);
  // The dynamic loader reads LD_LIBRARY_PATH when a process starts, so the other library can be
  // chosen only for a new process.
  if (path.other_interface_version)
    environment.emplace_back("LD_LIBRARY_PATH", TESSERA_SIM_MISMATCH_DIR);

  const ChildResult result = RunChild(arguments, environment);
  EXPECT_EQ(path.exit_code, result.exit_code);
  // Compares order and length as well, so an extra runtime call fails the test just as a missing
  // one does.
  EXPECT_THAT(Trace(), testing::ElementsAreArray(path.trace));
  EXPECT_EQ(path.standard_output, result.standard_output);
  if (path.error_record.empty()) {
    // Nothing leaked, stalled or failed.
    EXPECT_EQ("", result.standard_error);
  } else {
    // Only the start of the record and the given part of its text are checked, not what stands
    // between or after them.
    EXPECT_THAT(result.standard_error,
                testing::AllOf(testing::StartsWith("[ERROR:"),
                               testing::HasSubstr(path.error_record)));
  }
}

INSTANTIATE_TEST_SUITE_P(AsExecutable,
                         EntryProcessTest,
                         testing::ValuesIn(ExitPaths()),
                         [](const testing::TestParamInfo<ExitPath>& info) {
                           return info.param.name;
                         });

}  // namespace
