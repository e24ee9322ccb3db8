// Certificate information handed to the request handler.

#ifndef CEF_INCLUDE_CEF_SSL_INFO_H_
#define CEF_INCLUDE_CEF_SSL_INFO_H_

#include <vector>

#include "include/cef_base.h"

// Passes certificates as opaque counted handles: CefX509Certificate adds no members of its own, so
// a client gets one from GetX509Certificate or an X509CertificateList and can hand it back through
// Select.
class CefX509Certificate : public virtual CefBaseRefCounted {};

class CefSSLInfo : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefX509Certificate> GetX509Certificate() = 0;
};

class CefSelectClientCertificateCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Select(CefRefPtr<CefX509Certificate> cert) = 0;
};

using X509CertificateList = std::vector<CefRefPtr<CefX509Certificate>>;

#endif  // CEF_INCLUDE_CEF_SSL_INFO_H_
