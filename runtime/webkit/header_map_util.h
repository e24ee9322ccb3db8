// Name lookups in a header map: header names compare without regard to
// ASCII case, as HTTP has them.

#ifndef TESSERA_RUNTIME_WEBKIT_HEADER_MAP_UTIL_H_
#define TESSERA_RUNTIME_WEBKIT_HEADER_MAP_UTIL_H_

#include "cef_request.h"

namespace wk {

// The first entry named `name`, or end().
HeaderMap::iterator FindHeader(HeaderMap& headers, const CefString& name);

// Sets `name` to `value`: with `overwrite` every entry of that name goes
// first; without it an existing entry is left alone.
void SetHeader(HeaderMap& headers,
               const CefString& name,
               const CefString& value,
               bool overwrite);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_HEADER_MAP_UTIL_H_
