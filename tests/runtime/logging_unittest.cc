/*
 * Checks the text, filtering and fatal behavior of the logging and check macros. Fatal cases run
 * in a child process through death tests, which compare its exit code and its error output; the
 * others capture error output in place. Expected records carry line numbers, so helpers and tests
 * work these out with __LINE__ next to the logging statement. The minimum level is global to the
 * process and is reset after each test.
 */
#include "include/base/cef_logging.h"

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "runtime/common/log_settings.h"

namespace {

// Scoped enums have no stream output of their own, so a failed comparison has to print their
// numbers: kAlloy against kChrome reads "2 vs. 1".
enum class Style { kDefault = 0, kChrome = 1, kAlloy = 2 };

// Builds the whole expected record, final newline included, so an exact match also rules out extra
// output.
std::string Record(const char* severity, int line, const std::string& text) {
  return "[" + std::string(severity) + ":logging_unittest.cc(" +
         std::to_string(line) + ")] " + text + "\n";
}

class LoggingTest : public testing::Test {
 protected:
  // In this style the child starts the test binary again and runs the test from its beginning, so
  // setup inside the test is repeated there.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void TearDown() override { cef_runtime::SetMinLogLevel(LOGSEVERITY_DEFAULT); }
};

// Each helper runs its failing statement only when `fail` is set and returns
// that statement's line, so the parent learns the line the child dies on.
int FailCheckEqOnEnums(bool fail) {
  const Style style = Style::kAlloy;
  // The return must stay directly below the check. It reports the line above itself, so even a
  // comment between them would shift the expected number.
  if (fail)
    CHECK_EQ(style, Style::kChrome);
  return __LINE__ - 1;
}

int FailCheckNeWithMessage(bool fail) {
  const int x = 3;
  if (fail)
    CHECK_NE(x, 3) << " while testing";
  return __LINE__ - 1;
}

int FailCheckWithMessage(bool fail) {
  const int x = 3;
  if (fail)
    CHECK(x > 5) << "x is " << x;
  return __LINE__ - 1;
}

int LogFatal(bool fail) {
  if (fail)
    LOG(FATAL) << "last words";
  return __LINE__ - 1;
}

TEST_F(LoggingTest, FailedCheckEqOnEnumsEndsTheProcess) {
  // The helper is called twice: with true in the child, where it ends the process, and with false
  // in the parent, where it only supplies the line number.
  EXPECT_EXIT(
      FailCheckEqOnEnums(true), testing::ExitedWithCode(EXIT_FAILURE),
      testing::Eq(Record("FATAL", FailCheckEqOnEnums(false),
                         "Check failed: style == Style::kChrome (2 vs. 1)")));
}

TEST_F(LoggingTest, FailedChecksWriteTheirExpressionAndMessage) {
  EXPECT_EXIT(FailCheckNeWithMessage(true), testing::ExitedWithCode(1),
              testing::Eq(Record("FATAL", FailCheckNeWithMessage(false),
                                 "Check failed: x != 3 (3 vs. 3) while "
                                 "testing")));
  EXPECT_EXIT(FailCheckWithMessage(true), testing::ExitedWithCode(1),
              testing::Eq(Record("FATAL", FailCheckWithMessage(false),
                                 "Check failed: x > 5. x is 3")));
  EXPECT_EXIT(LogFatal(true), testing::ExitedWithCode(1),
              testing::Eq(Record("FATAL", LogFatal(false), "last words")));
}

TEST_F(LoggingTest, RecordNamesTheFileWithoutItsFolders) {
  // Calls the function behind the macros with a path that uses backslashes, which must count as
  // folder separators on every platform. The message is passed through unchanged, so its trailing
  // space stays ahead of the newline.
  EXPECT_EXIT(cef_log("C:\\src\\handler\\simple_handler.cc", 92,
                      LOGSEVERITY_FATAL, "Check failed: is_alloy_style_. "),
              testing::ExitedWithCode(1),
              testing::Eq("[FATAL:simple_handler.cc(92)] Check failed: "
                          "is_alloy_style_. \n"));
}

TEST_F(LoggingTest, FatalRecordsSurviveDisabledLogging) {
  cef_runtime::SetMinLogLevel(LOGSEVERITY_DISABLE);
  testing::internal::CaptureStderr();
  LOG(ERROR) << "dropped";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The child repeats the lines above, so it too has logging disabled when it dies, and the fatal
  // record must still appear.
  EXPECT_EXIT(LogFatal(true), testing::ExitedWithCode(1),
              testing::Eq(Record("FATAL", LogFatal(false), "last words")));
}

TEST_F(LoggingTest, PassingChecksEvaluateOnceAndWriteNothing) {
  int evaluations = 0;
  const auto next = [&evaluations] { return ++evaluations; };
  testing::internal::CaptureStderr();
  CHECK(next() == 1);
  CHECK_EQ(next(), 2);
  CHECK_NE(next(), 0) << "not streamed";
  // Left without braces on purpose: if the macro expanded to an open `if`, the `else` would attach
  // to it and the wrong branch would run.
  if (evaluations == 3)
    CHECK(true);
  else
    CHECK(false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(evaluations, 3);
}

TEST_F(LoggingTest, RecordsBelowTheMinimumAreDropped) {
  int evaluations = 0;
  const auto count = [&evaluations] { return ++evaluations; };
  testing::internal::CaptureStderr();
  // Takes the number of the next line, so nothing may be inserted between this assignment and the
  // statement it measures. The same holds for the pairs below.
  int line = __LINE__ + 1;
  LOG(INFO) << "info " << count();
  std::string expected = Record("INFO", line, "info 1");
  line = __LINE__ + 1;
  LOG(WARNING) << "warning";
  expected += Record("WARNING", line, "warning");
  line = __LINE__ + 1;
  LOG(ERROR) << "error";
  expected += Record("ERROR", line, "error");
  // Verbose lies below the default minimum. Both the macro and the direct call have to filter it.
  LOG(VERBOSE) << "verbose " << count();
  cef_log("file.cc", 1, LOGSEVERITY_VERBOSE, "verbose");

  cef_runtime::SetMinLogLevel(LOGSEVERITY_ERROR);
  EXPECT_EQ(cef_get_min_log_level(), LOGSEVERITY_ERROR);
  LOG(WARNING) << "warning " << count();
  cef_log("file.cc", 1, LOGSEVERITY_WARNING, "warning");
  line = __LINE__ + 1;
  LOG(ERROR) << "still written";
  expected += Record("ERROR", line, "still written");

  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
  // Dropped records do not even evaluate what they would have written.
  EXPECT_EQ(evaluations, 1);
}

TEST_F(LoggingTest, DcheckFollowsTheBuildType) {
  int evaluations = 0;
  const auto fails = [&evaluations] {
    ++evaluations;
    return false;
  };
#if defined(NDEBUG)
  // With NDEBUG the condition isn't even evaluated, so code must not rely on side effects inside
  // it.
  DCHECK(fails());
  EXPECT_EQ(evaluations, 0);
#else
  // A string here is a regular expression that may match part of the output, hence the escaped
  // parentheses and no line number.
  EXPECT_EXIT(DCHECK(fails()), testing::ExitedWithCode(1),
              "Check failed: fails\\(\\)");
#endif
}

}  // namespace
