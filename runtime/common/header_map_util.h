// Name lookups in a header map: header names compare without regard to
// ASCII case, as HTTP has them.

#ifndef TESSERA_RUNTIME_COMMON_HEADER_MAP_UTIL_H_
#define TESSERA_RUNTIME_COMMON_HEADER_MAP_UTIL_H_

#include "include/cef_request.h"

namespace cef_runtime {

// The value of the first entry whose name matches `name` ignoring ASCII
// case, or empty.
CefString FindHeader(const HeaderMap& map, const CefString& name);

// Adds an entry under `name`; when entries of that name (ignoring case)
// exist already, replaces them all if `overwrite`, else changes nothing.
void SetHeader(HeaderMap& map,
               const CefString& name,
               const CefString& value,
               bool overwrite);

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_HEADER_MAP_UTIL_H_
