/*
 * Translates GLib errors and TLS certificate flags into a network error code with its "net::"
 * text. Errors are looked up in a table by domain and code, while certificate flags are tested
 * directly. Both ways build their result through Named, and both end in a general error when
 * nothing more exact fits.
 */
#include "runtime/webkit/net_error.h"

#include <libsoup/soup.h>
#include <webkit/webkit.h>

namespace wk {

namespace {

// The domain is a function because GLib's error domains are quarks registered at run time, not
// constants a table could hold.
struct ErrorMapping {
  GQuark (*domain)();
  int code;
  cef_errorcode_t net_error;
  const char* name;
};

// Errors of a domain not listed, or of a listed domain with another code,
// are ERR_FAILED; a TLS error of any code is a protocol error.
constexpr int kAnyCode = -1;

GQuark WebKitNetworkError() {
  return WEBKIT_NETWORK_ERROR;
}
GQuark WebKitPolicyError() {
  return WEBKIT_POLICY_ERROR;
}
GQuark IoError() {
  return G_IO_ERROR;
}
GQuark ResolverError() {
  return G_RESOLVER_ERROR;
}
GQuark TlsError() {
  return G_TLS_ERROR;
}
GQuark SoupSessionError() {
  return SOUP_SESSION_ERROR;
}

// Searched from the top, the first match winning, so a kAnyCode row would hide later rows of its
// domain.
const ErrorMapping kErrorMappings[] = {
    {WebKitNetworkError, WEBKIT_NETWORK_ERROR_CANCELLED, ERR_ABORTED,
     "ERR_ABORTED"},
    {WebKitNetworkError, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL,
     ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME"},
    {WebKitNetworkError, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST,
     ERR_FILE_NOT_FOUND, "ERR_FILE_NOT_FOUND"},
    // A response the engine ignored, a refused download among them: the
    // load was stopped on purpose, like a cancelled one.
    {WebKitPolicyError,
     WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, ERR_ABORTED,
     "ERR_ABORTED"},
    {WebKitPolicyError, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, ERR_INVALID_URL,
     "ERR_INVALID_URL"},
    {IoError, G_IO_ERROR_CANCELLED, ERR_ABORTED, "ERR_ABORTED"},
    {IoError, G_IO_ERROR_CONNECTION_REFUSED, ERR_CONNECTION_REFUSED,
     "ERR_CONNECTION_REFUSED"},
    {IoError, G_IO_ERROR_TIMED_OUT, ERR_TIMED_OUT, "ERR_TIMED_OUT"},
    {IoError, G_IO_ERROR_HOST_UNREACHABLE, ERR_ADDRESS_UNREACHABLE,
     "ERR_ADDRESS_UNREACHABLE"},
    {IoError, G_IO_ERROR_NETWORK_UNREACHABLE, ERR_ADDRESS_UNREACHABLE,
     "ERR_ADDRESS_UNREACHABLE"},
    {IoError, G_IO_ERROR_CONNECTION_CLOSED, ERR_CONNECTION_CLOSED,
     "ERR_CONNECTION_CLOSED"},
    {ResolverError, G_RESOLVER_ERROR_NOT_FOUND, ERR_NAME_NOT_RESOLVED,
     "ERR_NAME_NOT_RESOLVED"},
    {ResolverError, G_RESOLVER_ERROR_TEMPORARY_FAILURE, ERR_NAME_NOT_RESOLVED,
     "ERR_NAME_NOT_RESOLVED"},
    {TlsError, kAnyCode, ERR_SSL_PROTOCOL_ERROR, "ERR_SSL_PROTOCOL_ERROR"},
    {SoupSessionError, SOUP_SESSION_ERROR_PARSING, ERR_INVALID_RESPONSE,
     "ERR_INVALID_RESPONSE"},
    {SoupSessionError, SOUP_SESSION_ERROR_ENCODING, ERR_INVALID_RESPONSE,
     "ERR_INVALID_RESPONSE"},
};

// Puts the prefix before the bare name: "ERR_TIMED_OUT" becomes "net::ERR_TIMED_OUT".
NetError Named(cef_errorcode_t code, const char* name) {
  return NetError{code, std::string("net::") + name};
}

}  // namespace

// A null error gives ERR_FAILED, the same as one without a row.
NetError NetErrorFromGError(const GError* error) {
  if (error) {
    for (const ErrorMapping& mapping : kErrorMappings) {
      // Codes are unique only within their domain, so the domain has to match even where the code
      // does.
      if (error->domain == mapping.domain() &&
          (mapping.code == kAnyCode || error->code == mapping.code)) {
        return Named(mapping.net_error, mapping.name);
      }
    }
  }
  return Named(ERR_FAILED, "ERR_FAILED");
}

NetError NetErrorFromTlsFlags(GTlsCertificateFlags flags) {
  // The flags are a bit mask, and an unknown authority outranks the rest: together with an expired
  // certificate it still gives ERR_CERT_AUTHORITY_INVALID, whereas expiry alone gives
  // ERR_SSL_PROTOCOL_ERROR.
  if (flags & G_TLS_CERTIFICATE_UNKNOWN_CA)
    return Named(ERR_CERT_AUTHORITY_INVALID, "ERR_CERT_AUTHORITY_INVALID");
  return Named(ERR_SSL_PROTOCOL_ERROR, "ERR_SSL_PROTOCOL_ERROR");
}

}  // namespace wk
