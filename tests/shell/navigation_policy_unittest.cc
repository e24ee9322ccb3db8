// The strict lockdown's rules for addresses: which origin an address has,
// and where a frame may go.

#include "handler/navigation_policy.h"

#include <optional>
#include <string>

#include "gtest/gtest.h"

namespace {

// An empty origin means the address has none that could be compared, which covers both malformed
// web addresses and other schemes.
struct OriginCase {
  const char* url;
  std::optional<WebOrigin> origin;
};

class OriginOfTest : public testing::TestWithParam<OriginCase> {};

TEST_P(OriginOfTest, ReadsTheOriginABrowserWouldGo) {
  EXPECT_EQ(GetParam().origin, OriginOf(GetParam().url)) << GetParam().url;
}

// The rows fix the normal form: scheme and host in lower case, and the port filled in, 443 for
// https and 80 for http. A backslash ends the host as a slash does. Port 99999 is above 65535 and
// "8o" is no number, so both give no origin.
INSTANTIATE_TEST_SUITE_P(
    Addresses,
    OriginOfTest,
    testing::Values(
        OriginCase{"https://app.example/exam", {{"https", "app.example", 443}}},
        OriginCase{"http://app.example/", {{"http", "app.example", 80}}},
        OriginCase{"HTTPS://App.Example:443/", {{"https", "app.example", 443}}},
        OriginCase{"https://app.example:8443",
                   {{"https", "app.example", 8443}}},
        OriginCase{"https://app.example?q#f", {{"https", "app.example", 443}}},
        // The user part is not the host.
        OriginCase{"https://app.example@evil.example/",
                   {{"https", "evil.example", 443}}},
        OriginCase{"https://a@b@evil.example:81/",
                   {{"https", "evil.example", 81}}},
        OriginCase{"https://evil.example\\@app.example/",
                   {{"https", "evil.example", 443}}},
        OriginCase{"http://[::1]:8080/x", {{"http", "[::1]", 8080}}},
        OriginCase{"blob:https://app.example/4f9c",
                   {{"https", "app.example", 443}}},
        OriginCase{"BLOB:https://app.example/4f9c",
                   {{"https", "app.example", 443}}},
        // A blob in a blob is opaque, whatever the innermost address.
        OriginCase{"blob:blob:https://app.example/4f9c", std::nullopt},
        OriginCase{"blob:BLOB:https://app.example/4f9c", std::nullopt},
        OriginCase{"blob:", std::nullopt},
        OriginCase{"blob:data:text/html,hi", std::nullopt},
        OriginCase{"https://", std::nullopt},
        OriginCase{"https:app.example", std::nullopt},
        OriginCase{"https://app.example:99999/", std::nullopt},
        OriginCase{"https://app.example:8o/", std::nullopt},
        OriginCase{"http://[::1/", std::nullopt},
        OriginCase{"ftp://app.example/", std::nullopt},
        OriginCase{"data:text/html,hi", std::nullopt},
        OriginCase{"", std::nullopt}));

using Verdict = NavigationPolicy::Verdict;

// Covers the three inputs of Judge: the address, whether the frame is the main one, and whether
// the shell itself started the load.
struct JudgeCase {
  const char* url;
  // The main frame, when the shell loads the address itself.
  Verdict main_frame;
  // One verdict for both starters, because who loads a sub-frame must make no difference.
  Verdict sub_frame;
  // The main frame, when the page or its history goes there; the same as
  // the shell's unless given.
  std::optional<Verdict> main_frame_by_page = std::nullopt;
};

class NavigationPolicyTest : public testing::TestWithParam<JudgeCase> {
 protected:
  // The first argument contributes the origin of the start address, whatever its path; the second
  // is a list split at spaces. The space at the end of the first literal matters, as the two
  // literals are joined into one string.
  const NavigationPolicy policy_{"https://exam.example/app/start",
                                 "https://partner.example:8443 "
                                 "http://127.0.0.1:8080"};
};

// Each address is judged four times: the main frame loaded by the shell and by the page, then a
// sub-frame for both.
TEST_P(NavigationPolicyTest, JudgesEachFrame) {
  const JudgeCase& c = GetParam();
  EXPECT_EQ(c.main_frame, policy_.Judge(c.url, true, /*loaded_by_shell=*/true))
      << c.url;
  // For "about:blank" the shell gets kAllow and the page kRefuseOrigin. A row that gives no
  // separate verdict, such as the file address, is held to main_frame again.
  EXPECT_EQ(c.main_frame_by_page.value_or(c.main_frame),
            policy_.Judge(c.url, true, /*loaded_by_shell=*/false))
      << c.url;
  for (const bool by_shell : {true, false}) {
    EXPECT_EQ(c.sub_frame, policy_.Judge(c.url, false, by_shell)) << c.url;
  }
}

// The two refusals differ in reach. Every kRefuseOrigin row still allows the sub-frame, while
// every kRefuseScheme row refuses it as well. "https:exam.example" has a web scheme but no
// readable origin, so it counts as a refused origin; "exam.example/app" has no scheme at all and
// is refused for that.
INSTANTIATE_TEST_SUITE_P(
    Addresses,
    NavigationPolicyTest,
    testing::Values(
        JudgeCase{"https://exam.example/app/next", Verdict::kAllow,
                  Verdict::kAllow},
        JudgeCase{"https://EXAM.example:443/other", Verdict::kAllow,
                  Verdict::kAllow},
        JudgeCase{"https://partner.example:8443/x", Verdict::kAllow,
                  Verdict::kAllow},
        JudgeCase{"http://127.0.0.1:8080/", Verdict::kAllow, Verdict::kAllow},
        JudgeCase{"blob:https://exam.example/4f9c", Verdict::kAllow,
                  Verdict::kAllow},
        // Another scheme, port or host is another origin.
        JudgeCase{"http://exam.example/app/next", Verdict::kRefuseOrigin,
                  Verdict::kAllow},
        JudgeCase{"https://partner.example/x", Verdict::kRefuseOrigin,
                  Verdict::kAllow},
        JudgeCase{"https://exam.example.evil.example/", Verdict::kRefuseOrigin,
                  Verdict::kAllow},
        JudgeCase{"https://exam.example@evil.example/", Verdict::kRefuseOrigin,
                  Verdict::kAllow},
        JudgeCase{"blob:https://evil.example/4f9c", Verdict::kRefuseOrigin,
                  Verdict::kAllow},
        JudgeCase{"blob:blob:https://exam.example/4f9c", Verdict::kRefuseOrigin,
                  Verdict::kAllow},
        JudgeCase{"https:exam.example", Verdict::kRefuseOrigin,
                  Verdict::kAllow},
        // The shell's own pages and empty documents; a page never puts its
        // own in place of the application's.
        JudgeCase{"data:text/html;base64,PGgyPg==", Verdict::kAllow,
                  Verdict::kAllow, Verdict::kRefuseOrigin},
        JudgeCase{"DATA:text/html,<script>fetch('//x')</script>",
                  Verdict::kAllow, Verdict::kAllow, Verdict::kRefuseOrigin},
        JudgeCase{"about:blank", Verdict::kAllow, Verdict::kAllow,
                  Verdict::kRefuseOrigin},
        JudgeCase{"about:blank#x", Verdict::kAllow, Verdict::kAllow,
                  Verdict::kRefuseOrigin},
        JudgeCase{"about:srcdoc", Verdict::kAllow, Verdict::kAllow,
                  Verdict::kRefuseOrigin},
        JudgeCase{"about:settings", Verdict::kRefuseScheme,
                  Verdict::kRefuseScheme},
        // Nothing goes to the file system or the desktop.
        JudgeCase{"file:///etc/passwd", Verdict::kRefuseScheme,
                  Verdict::kRefuseScheme},
        JudgeCase{"mailto:teacher@example.com", Verdict::kRefuseScheme,
                  Verdict::kRefuseScheme},
        JudgeCase{"examapp://open", Verdict::kRefuseScheme,
                  Verdict::kRefuseScheme},
        JudgeCase{"javascript:alert(1)", Verdict::kRefuseScheme,
                  Verdict::kRefuseScheme},
        JudgeCase{"", Verdict::kRefuseScheme, Verdict::kRefuseScheme},
        JudgeCase{"exam.example/app", Verdict::kRefuseScheme,
                  Verdict::kRefuseScheme}));

// An entry that yields no origin is dropped without spoiling the ones after it.
TEST(NavigationPolicy, IgnoresAllowedOriginsThatAreNoOrigins) {
  // The list begins with extra spaces and an ftp address, so both empty pieces and an unsupported
  // scheme come before the one usable entry.
  const NavigationPolicy policy("https://exam.example/",
                                "  ftp://x.example "
                                "https://ok.example");
  EXPECT_EQ(Verdict::kAllow, policy.Judge("https://ok.example/", true, false));
  // The ftp entry must not open its host to https either, so this address is refused like one that
  // was never listed.
  EXPECT_EQ(Verdict::kRefuseOrigin,
            policy.Judge("https://x.example/", true, false));
}

}  // namespace
