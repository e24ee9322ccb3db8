// The origin of a web address, as the runtime compares frames and pages.

#ifndef TESSERA_RUNTIME_COMMON_WEB_ORIGIN_H_
#define TESSERA_RUNTIME_COMMON_WEB_ORIGIN_H_

#include <string>
#include <string_view>

namespace cef_runtime {

// "scheme://host:port" of an http or https address, lower-case and with the
// port always given; empty for any other address or one that does not
// parse cleanly.
std::string WebOriginOf(std::string_view url);

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_WEB_ORIGIN_H_
