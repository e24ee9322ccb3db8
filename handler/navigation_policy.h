// Where the strict lockdown lets a frame go: the schemes a page may use at
// all, and what the main frame may show: the application's origins, and
// the shell's own generated pages.

#ifndef TESSERA_HANDLER_NAVIGATION_POLICY_H_
#define TESSERA_HANDLER_NAVIGATION_POLICY_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An http or https origin, normalised: lower-case scheme and host, port
// always given.
struct WebOrigin {
  std::string scheme;
  std::string host;
  int port = 0;

  bool operator==(const WebOrigin&) const = default;
};

// The origin of an http, https or blob: address; nothing for any other
// scheme or for an address that does not parse cleanly.
std::optional<WebOrigin> OriginOf(std::string_view url);

class NavigationPolicy {
 public:
  enum class Verdict {
    kAllow,
    // A scheme no frame may load, or one that would hand the address to the
    // desktop.
    kRefuseScheme,
    // An address the main frame may not show: the application stays.
    kRefuseOrigin,
  };

  // The main frame may show `start_address`'s origin and `allowed_origins`
  // (origins separated by spaces).
  NavigationPolicy(std::string_view start_address,
                   std::string_view allowed_origins);

  // `loaded_by_shell`: the shell itself loaded the address (its error and
  // stopped pages), not the page nor its history.
  Verdict Judge(std::string_view url,
                bool is_main_frame,
                bool loaded_by_shell) const;

 private:
  std::vector<WebOrigin> origins_;
};

#endif  // TESSERA_HANDLER_NAVIGATION_POLICY_H_
