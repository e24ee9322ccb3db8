// Header maps shared by the sim engine's requests and responses.

#ifndef TESSERA_RUNTIME_SIM_HEADER_UTIL_H_
#define TESSERA_RUNTIME_SIM_HEADER_UTIL_H_

#include "cef_request.h"
#include "cef_sim_script.h"

namespace sim {

// The map that inserting `headers` in their order gives.
HeaderMap ToHeaderMap(const Headers& headers);
// The map's entries in its own order, as UTF-8.
Headers FromHeaderMap(const HeaderMap& map);

// The value of the first entry whose name matches `name` ignoring ASCII
// case, or empty.
CefString FindHeader(const HeaderMap& map, const CefString& name);
// Adds an entry under `name`; when entries of that name (ignoring case)
// exist already, replaces them all if `overwrite`, else changes nothing.
void SetHeader(HeaderMap& map,
               const CefString& name,
               const CefString& value,
               bool overwrite);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_HEADER_UTIL_H_
