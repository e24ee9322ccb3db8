/*
 * Turns a list of name and value pairs into a header map and back; the list returned follows the
 * map's order, not the original one.
 */
#include "runtime/sim/header_util.h"

namespace sim {

HeaderMap ToHeaderMap(const Headers& headers) {
  HeaderMap map;
  for (const auto& [name, value] : headers)
    map.emplace(CefString(name), CefString(value));
  return map;
}

Headers FromHeaderMap(const HeaderMap& map) {
  Headers headers;
  for (const auto& [name, value] : map)
    headers.emplace_back(name.ToString(), value.ToString());
  return headers;
}

}  // namespace sim
