// Resource loading on the IO thread: the client's request handler sees each
// request (GetResourceRequestHandler, OnBeforeResourceLoad), the request is
// recorded as sent and answered from the simulated web, the handler sees
// the response (OnResourceResponse, OnResourceLoadComplete), and the
// outcome goes back to the UI thread.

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
  // Any thread: the answer of an OnBeforeResourceLoad callback.
  static void Resume(uint64_t request_id, bool proceed);
  // Drops the requests still waiting for their callback.
  static void Reset();
};

// The text that goes with a network error code, "net::ERR_...".
std::string ErrorText(cef_errorcode_t error);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_NETWORK_H_
