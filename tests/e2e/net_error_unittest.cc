/*
 * Checks how GLib, libsoup and WebKit errors become CEF error codes with their "net::" names.
 * Table rows are made into real GError objects and passed through NetErrorFromGError. Single tests
 * cover a null error and the separate path from TLS certificate flags.
 */
#include "runtime/webkit/net_error.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

namespace wk {
namespace {

// A GError code has a meaning only within its domain, so a row gives both.
struct ErrorCase {
  const char* name;
  GQuark domain;
  int code;
  cef_errorcode_t expected_code;
  const char* expected_text;
};

class NetErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(NetErrorTest, Maps) {
  const ErrorCase& c = GetParam();
  GError* error = g_error_new_literal(c.domain, c.code, "message");
  const NetError net_error = NetErrorFromGError(error);
  // Freed before the checks, so the result must not point into the error: the code and text have
  // to stand without it.
  g_error_free(error);
  EXPECT_EQ(net_error.code, c.expected_code);
  EXPECT_EQ(net_error.text, c.expected_text);
}

// Two domains lead to ERR_ABORTED: WebKit's cancelled load and its load interrupted by policy.
// Whatever has no mapping of its own, in a known domain or not, ends as ERR_FAILED.
INSTANTIATE_TEST_SUITE_P(
    Errors,
    NetErrorTest,
    testing::Values(
        ErrorCase{"name_not_resolved", G_RESOLVER_ERROR,
                  G_RESOLVER_ERROR_NOT_FOUND, ERR_NAME_NOT_RESOLVED,
                  "net::ERR_NAME_NOT_RESOLVED"},
        ErrorCase{"connection_refused", G_IO_ERROR,
                  G_IO_ERROR_CONNECTION_REFUSED, ERR_CONNECTION_REFUSED,
                  "net::ERR_CONNECTION_REFUSED"},
        ErrorCase{"timed_out", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, ERR_TIMED_OUT,
                  "net::ERR_TIMED_OUT"},
        ErrorCase{"cancelled", WEBKIT_NETWORK_ERROR,
                  WEBKIT_NETWORK_ERROR_CANCELLED, ERR_ABORTED,
                  "net::ERR_ABORTED"},
        // A refused download ends the load through the response policy;
        // it must not bring an error page.
        ErrorCase{"ignored_response", WEBKIT_POLICY_ERROR,
                  WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE,
                  ERR_ABORTED, "net::ERR_ABORTED"},
        ErrorCase{"unknown_scheme", WEBKIT_NETWORK_ERROR,
                  WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, ERR_UNKNOWN_URL_SCHEME,
                  "net::ERR_UNKNOWN_URL_SCHEME"},
        ErrorCase{"any_tls_error", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE,
                  ERR_SSL_PROTOCOL_ERROR, "net::ERR_SSL_PROTOCOL_ERROR"},
        ErrorCase{"bad_response", SOUP_SESSION_ERROR,
                  SOUP_SESSION_ERROR_PARSING, ERR_INVALID_RESPONSE,
                  "net::ERR_INVALID_RESPONSE"},
        // Known domain, unmapped code: not mistaken for a mapped one.
        ErrorCase{"other_io_error", G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
                  ERR_FAILED, "net::ERR_FAILED"},
        ErrorCase{"unknown_domain", G_FILE_ERROR, G_FILE_ERROR_NOENT,
                  ERR_FAILED, "net::ERR_FAILED"}),
    [](const testing::TestParamInfo<ErrorCase>& info) {
      return info.param.name;
    });

// Null must be accepted and give a real error code, so a caller with a failure but no GError still
// reports one.
TEST(NetErrorTest, NoErrorIsAFailure) {
  EXPECT_EQ(NetErrorFromGError(nullptr).code, ERR_FAILED);
}

// An unknown authority is the flag with a certificate error of its own here; an expired
// certificate gets the general ERR_SSL_PROTOCOL_ERROR.
TEST(NetErrorTest, TlsFlagsNameAnUnknownAuthority) {
  EXPECT_EQ(NetErrorFromTlsFlags(G_TLS_CERTIFICATE_UNKNOWN_CA).code,
            ERR_CERT_AUTHORITY_INVALID);
  EXPECT_EQ(NetErrorFromTlsFlags(G_TLS_CERTIFICATE_EXPIRED).code,
            ERR_SSL_PROTOCOL_ERROR);
}

}  // namespace
}  // namespace wk
