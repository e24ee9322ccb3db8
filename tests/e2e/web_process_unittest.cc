#include <gtest/gtest.h>

#include <string>

#include "runtime/webkit/web_process_preflight.h"
#include "runtime/webkit/web_process_termination.h"

namespace wk {
namespace {

struct TerminationCase {
  const char* name;
  WebKitWebProcessTerminationReason reason;
  cef_termination_status_t expected_status;
};

class WebProcessTerminationTest
    : public testing::TestWithParam<TerminationCase> {};

TEST_P(WebProcessTerminationTest, MapsTheReasonToTheRuntimesStatus) {
  const TerminationCase& c = GetParam();
  const WebProcessTermination termination =
      WebProcessTerminationFromReason(c.reason);
  EXPECT_EQ(termination.status, c.expected_status);
  EXPECT_NE(std::string(termination.text).find("web process"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons,
    WebProcessTerminationTest,
    testing::Values(
        // A kill from outside looks like a crash to WebKit.
        TerminationCase{"crashed", WEBKIT_WEB_PROCESS_CRASHED,
                        TS_PROCESS_CRASHED},
        TerminationCase{"memory_limit",
                        WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT,
                        TS_PROCESS_OOM},
        TerminationCase{"terminated_on_request",
                        WEBKIT_WEB_PROCESS_TERMINATED_BY_API,
                        TS_PROCESS_WAS_KILLED},
        // A reason a later WebKit may add.
        TerminationCase{"unknown",
                        static_cast<WebKitWebProcessTerminationReason>(99),
                        TS_ABNORMAL_TERMINATION}),
    [](const testing::TestParamInfo<TerminationCase>& info) {
      return info.param.name;
    });

TEST(WebProcessTerminationTest, EachReasonHasItsOwnText) {
  EXPECT_STRNE(
      WebProcessTerminationFromReason(WEBKIT_WEB_PROCESS_CRASHED).text,
      WebProcessTerminationFromReason(WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
          .text);
  EXPECT_STRNE(
      WebProcessTerminationFromReason(WEBKIT_WEB_PROCESS_CRASHED).text,
      WebProcessTerminationFromReason(WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
          .text);
}

struct DisplayCase {
  const char* name;
  const char* display_name;
  const char* expected_socket;
};

class LocalDisplaySocketTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(LocalDisplaySocketTest, NamesTheSocketOfLocalDisplaysOnly) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(LocalDisplaySocket(c.display_name), c.expected_socket);
}

INSTANTIATE_TEST_SUITE_P(
    Displays,
    LocalDisplaySocketTest,
    testing::Values(
        DisplayCase{"local", ":0", "/tmp/.X11-unix/X0"},
        DisplayCase{"local_with_screen", ":12.1", "/tmp/.X11-unix/X12"},
        // Reached without the socket file, as the web process finds too.
        DisplayCase{"tcp", "127.0.0.1:3", ""},
        DisplayCase{"unix_prefix", "unix:3", ""},
        DisplayCase{"wayland", "wayland-0", ""},
        DisplayCase{"no_number", ":", ""},
        DisplayCase{"not_a_number", ":x1", ""},
        DisplayCase{"empty", "", ""}),
    [](const testing::TestParamInfo<DisplayCase>& info) {
      return info.param.name;
    });

TEST(DisplaySocketErrorTest, NamesAMissingSocketAndTheDisplay) {
  // No display server numbers itself this high.
  const std::string error = DisplaySocketError(":999999");
  EXPECT_NE(error.find("/tmp/.X11-unix/X999999"), std::string::npos) << error;
  EXPECT_NE(error.find("DISPLAY=:999999"), std::string::npos) << error;
  EXPECT_EQ(DisplaySocketError("127.0.0.1:999999"), "");
}

}  // namespace
}  // namespace wk
