#include "handler/navigation_policy.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The scheme before the first ':', lower-case; empty when there is none.
std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url[0]))) {
    return std::string();
  }
  for (char c : url.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' &&
        c != '.') {
      return std::string();
    }
  }
  return Lower(url.substr(0, colon));
}

std::optional<int> PortOf(std::string_view digits, std::string_view scheme) {
  if (digits.empty())
    return scheme == "https" ? 443 : 80;
  if (digits.size() > 5)
    return std::nullopt;
  int port = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port > 65535)
    return std::nullopt;
  return port;
}

}  // namespace

std::optional<WebOrigin> OriginOf(std::string_view url) {
  std::string scheme = SchemeOf(url);
  if (scheme == "blob") {
    // A blob address carries the origin of the page that made it; one made
    // from another blob address has none a browser would grant it.
    const std::string_view inner = url.substr(scheme.size() + 1);
    if (SchemeOf(inner) == "blob")
      return std::nullopt;
    return OriginOf(inner);
  }
  if (scheme != "http" && scheme != "https")
    return std::nullopt;
  std::string_view rest = url.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//")
    return std::nullopt;
  rest.remove_prefix(2);
  // Browsers read a backslash as a slash in these schemes.
  std::string_view authority = rest.substr(0, rest.find_first_of("/\\?#"));
  // Whatever precedes the last '@' is a user name and password, not the
  // host: "https://app.example@elsewhere.example/" goes elsewhere.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host;
  std::string_view port;
  if (authority.substr(0, 1) == "[") {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos)
      return std::nullopt;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after[0] != ':')
      return std::nullopt;
    port = after.empty() ? after : after.substr(1);
  } else {
    const size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos)
      port = authority.substr(colon + 1);
  }
  std::optional<int> port_number = PortOf(port, scheme);
  if (host.empty() || !port_number)
    return std::nullopt;
  return WebOrigin{std::move(scheme), Lower(host), *port_number};
}

NavigationPolicy::NavigationPolicy(std::string_view start_address,
                                   std::string_view allowed_origins) {
  if (std::optional<WebOrigin> start = OriginOf(start_address))
    origins_.push_back(*start);
  while (!allowed_origins.empty()) {
    const size_t space = allowed_origins.find(' ');
    if (std::optional<WebOrigin> origin =
            OriginOf(allowed_origins.substr(0, space))) {
      origins_.push_back(*origin);
    }
    if (space == std::string_view::npos)
      break;
    allowed_origins.remove_prefix(space + 1);
  }
}

NavigationPolicy::Verdict NavigationPolicy::Judge(std::string_view url,
                                                  bool is_main_frame,
                                                  bool loaded_by_shell) const {
  const std::string scheme = SchemeOf(url);
  if (scheme == "about") {
    const std::string page = Lower(url.substr(0, url.find_first_of("?#")));
    if (page != "about:blank" && page != "about:srcdoc")
      return Verdict::kRefuseScheme;
    // An empty document in place of the application's is the page wiping
    // it, never the application's own content.
    return is_main_frame && !loaded_by_shell ? Verdict::kRefuseOrigin
                                             : Verdict::kAllow;
  }
  // data: in the main frame carries the shell's own error and stopped pages
  // and nothing else: content a page made there would pass for the
  // application's.
  if (scheme == "data") {
    return is_main_frame && !loaded_by_shell ? Verdict::kRefuseOrigin
                                             : Verdict::kAllow;
  }
  if (scheme != "http" && scheme != "https" && scheme != "blob")
    return Verdict::kRefuseScheme;
  if (!is_main_frame)
    return Verdict::kAllow;
  std::optional<WebOrigin> origin = OriginOf(url);
  const bool allowed = origin && std::find(origins_.begin(), origins_.end(),
                                           *origin) != origins_.end();
  return allowed ? Verdict::kAllow : Verdict::kRefuseOrigin;
}
