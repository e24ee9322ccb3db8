// Resource loading on the IO thread: each request takes the runtime's way
// through the client's handlers (runtime/core/resource_load.h), goes out as
// the client left it, is recorded as sent and answered from the simulated
// web, and its outcome goes back to the UI thread.

#ifndef TESSERA_RUNTIME_SIM_NETWORK_H_
#define TESSERA_RUNTIME_SIM_NETWORK_H_

#include <cstdint>
#include <functional>
#include <string>

#include "cef_sim_script.h"
#include "include/internal/cef_ptr.h"
#include "include/internal/cef_types.h"

namespace sim {

class BrowserImpl;
class FrameImpl;
class RequestImpl;

struct FetchOutcome {
  // The URL as the request finally went out.
  std::string url;
  // An origin answered; otherwise `error` says why not.
  bool answered = false;
  cef_errorcode_t error = ERR_NONE;
  std::string error_text;
  // The answering origin's script.
  Page page;
};

class Network {
 public:
  using Done = std::function<void(const FetchOutcome& outcome)>;

  // UI thread. `done` runs on the UI thread with the outcome.
  static void Fetch(BrowserImpl* browser,
                    FrameImpl* frame,
                    CefRefPtr<RequestImpl> request,
                    bool is_navigation,
                    const std::string& initiator,
                    Done done);
};

// The text that goes with a network error code, "net::ERR_...".
std::string ErrorText(cef_errorcode_t error);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_NETWORK_H_
