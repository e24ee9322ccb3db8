#include "runtime/common/web_origin.h"

#include <algorithm>
#include <cctype>

namespace cef_runtime {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Taken as unsigned char because std::tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

std::string WebOriginOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos)
    return std::string();
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https")
    return std::string();
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//")
    return std::string();
  rest.remove_prefix(2);
  // Browsers read a backslash as a slash in these schemes.
  std::string_view authority = rest.substr(0, rest.find_first_of("/\\?#"));
  // A user name and password precede the last '@', not the host.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  const size_t bracket = authority.rfind(']');
  const size_t port_colon = authority.rfind(':');
  // Colons inside an IPv6 literal are not port separators: "[::1]:8080" splits at the last colon,
  // while "[::1]" has no port.
  if (port_colon != std::string_view::npos &&
      (bracket == std::string_view::npos || port_colon > bracket)) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  // An empty port passes and gets the scheme's default. Five digits at most keep std::stoi within
  // int; 65536 to 99999 are refused below.
  if (host.empty() || port.size() > 5 ||
      !std::all_of(port.begin(), port.end(),
                   [](unsigned char c) { return std::isdigit(c); })) {
    return std::string();
  }
  int number = scheme == "https" ? 443 : 80;
  if (!port.empty())
    number = std::stoi(std::string(port));
  if (number > 65535)
    return std::string();
  return scheme + "://" + Lower(host) + ":" + std::to_string(number);
}

}  // namespace cef_runtime
