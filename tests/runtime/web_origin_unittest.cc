// Which origin an address has, as the runtime compares a frame's document
// with the page's.

#include "runtime/common/web_origin.h"

#include <string>

#include "gtest/gtest.h"

namespace {

struct OriginCase {
  const char* url;
  const char* origin;
};

class WebOriginTest : public testing::TestWithParam<OriginCase> {};

TEST_P(WebOriginTest, ReadsTheOriginAsABrowserDoes) {
  EXPECT_EQ(GetParam().origin, cef_runtime::WebOriginOf(GetParam().url))
      << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses,
    WebOriginTest,
    testing::Values(
        OriginCase{"https://exam.example/app?x#y", "https://exam.example:443"},
        OriginCase{"HTTP://Exam.Example:8080", "http://exam.example:8080"},
        OriginCase{"http://127.0.0.1:47811/start", "http://127.0.0.1:47811"},
        OriginCase{"https://[::1]:8443/x", "https://[::1]:8443"},
        OriginCase{"https://[::1]/x", "https://[::1]:443"},
        // What precedes the last '@' is no host; a backslash ends the host.
        OriginCase{"https://exam.example@evil.example/",
                   "https://evil.example:443"},
        OriginCase{"https://evil.example\\@exam.example/",
                   "https://evil.example:443"},
        // No web origin: the caller compares nothing equal to a page's.
        OriginCase{"blob:https://exam.example/4f9c", ""},
        OriginCase{"data:text/html,x", ""},
        OriginCase{"file:///etc/passwd", ""},
        OriginCase{"about:blank", ""},
        OriginCase{"https:exam.example", ""},
        OriginCase{"https://exam.example:99999/", ""},
        OriginCase{"https://exam.example:8o/", ""},
        OriginCase{"https:///path", ""},
        OriginCase{"", ""}));

}  // namespace
