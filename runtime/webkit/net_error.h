// WebKit's load errors as the runtime's network error codes and texts.

#ifndef TESSERA_RUNTIME_WEBKIT_NET_ERROR_H_
#define TESSERA_RUNTIME_WEBKIT_NET_ERROR_H_

#include <string>

#include <gio/gio.h>

#include "include/internal/cef_types.h"

namespace wk {

struct NetError {
  cef_errorcode_t code;
  // "net::ERR_...", as the runtime words it.
  std::string text;
};

NetError NetErrorFromGError(const GError* error);

// A certificate that failed validation, from WebKit's TLS error flags.
NetError NetErrorFromTlsFlags(GTlsCertificateFlags flags);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_NET_ERROR_H_
