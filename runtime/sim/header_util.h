// Header maps shared by the sim engine's requests and responses.

#ifndef TESSERA_RUNTIME_SIM_HEADER_UTIL_H_
#define TESSERA_RUNTIME_SIM_HEADER_UTIL_H_

#include "cef_sim_script.h"
#include "include/cef_request.h"

namespace sim {

// The map that inserting `headers` in their order gives.
HeaderMap ToHeaderMap(const Headers& headers);
// The map's entries in its own order, as UTF-8.
Headers FromHeaderMap(const HeaderMap& map);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_HEADER_UTIL_H_
