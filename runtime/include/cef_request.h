// A resource request as the runtime is about to send it.

#ifndef CEF_INCLUDE_CEF_REQUEST_H_
#define CEF_INCLUDE_CEF_REQUEST_H_

#include <cstdint>
#include <map>

#include "include/cef_base.h"
#include "include/internal/cef_export.h"
#include "include/internal/cef_types.h"

// Header name to value. The order is an ordinal, case-sensitive comparison
// of the names' UTF-16 code units; entries under one name keep the order in
// which they were inserted.
using HeaderMap = std::multimap<CefString, CefString>;

class CefRequest : public virtual CefBaseRefCounted {
 public:
  using HeaderMap = ::HeaderMap;

  CEF_EXPORT static CefRefPtr<CefRequest> Create();

  virtual bool IsReadOnly() = 0;
  virtual CefString GetURL() = 0;
  virtual void SetURL(const CefString& url) = 0;
  virtual CefString GetMethod() = 0;
  virtual void SetMethod(const CefString& method) = 0;
  // Copies every header entry into `header_map`.
  virtual void GetHeaderMap(HeaderMap& header_map) = 0;
  // Replaces every header of the request with `header_map`.
  virtual void SetHeaderMap(const HeaderMap& header_map) = 0;
  // The value of the first entry named `name` (case-insensitively), or empty.
  virtual CefString GetHeaderByName(const CefString& name) = 0;
  virtual void SetHeaderByName(const CefString& name,
                               const CefString& value,
                               bool overwrite) = 0;
  virtual cef_resource_type_t GetResourceType() = 0;
  // For a navigation, how it came about; TT_EXPLICIT for other requests.
  virtual cef_transition_type_t GetTransitionType() = 0;
  virtual uint64_t GetIdentifier() = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_H_
