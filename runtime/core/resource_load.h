// One resource request's way through the client's request handlers, in one
// order for every engine. IO thread only, but for construction.
//
// The order (include/cef_resource_request_handler.h):
// - GetResourceRequestHandler, once per request, at its first step;
// - OnBeforeResourceLoad, which may change the request, cancel it or hold
//   it (RV_CONTINUE_ASYNC) until its callback is answered from any thread;
//   the answer comes back on the IO thread;
// - once a response is in, OnResourceResponse, which may ask for the
//   request again: each restart puts it to OnBeforeResourceLoad again, and
//   the load fails after kMaxRestarts of them;
// - OnResourceLoadComplete, once, last, whatever ended the load.
// No handler, or none for this request, means the request goes as it is.

#ifndef TESSERA_RUNTIME_CORE_RESOURCE_LOAD_H_
#define TESSERA_RUNTIME_CORE_RESOURCE_LOAD_H_

#include <cstdint>
#include <functional>
#include <string>

#include "include/cef_client.h"
#include "include/cef_request.h"
#include "include/cef_resource_request_handler.h"
#include "include/cef_response.h"
#include "include/internal/cef_types.h"
#include "runtime/common/request_impl.h"

namespace core {

class ResourceLoad {
 public:
  // A handler that keeps asking for the request again gets it failed.
  static constexpr int kMaxRestarts = 10;

  enum class AfterResponse { kGoOn, kRestart, kFail };

  // Any thread. Asks nothing yet.
  ResourceLoad(CefRefPtr<CefClient> client,
               CefRefPtr<CefBrowser> browser,
               CefRefPtr<CefFrame> frame,
               CefRefPtr<cef_runtime::RequestImpl> request,
               bool is_navigation,
               std::string initiator);
  ResourceLoad(const ResourceLoad&) = delete;
  ResourceLoad& operator=(const ResourceLoad&) = delete;

  // Writable only while OnBeforeResourceLoad may change it.
  CefRefPtr<cef_runtime::RequestImpl> request() const { return request_; }

  // Puts the request to OnBeforeResourceLoad. `answer` runs once, on the IO
  // thread, inside this call or later: true to send the request as it now
  // is, false when the client cancelled it. A held answer holds only what
  // `answer` captures, and DropHeld lets it go unanswered.
  void BeforeLoad(std::function<void(bool send)> answer);

  // The response is in. `restartable`: the engine can send the request
  // again; otherwise the client is told nothing of a restart it asks for.
  AfterResponse Response(CefRefPtr<CefResponse> response, bool restartable);

  // The load ended: `error` is ERR_NONE when the response was received.
  // Later calls do nothing.
  void Complete(CefRefPtr<CefResponse> response,
                cef_errorcode_t error,
                int64_t received_content_length);

  // The runtime shuts down: answers still held are let go unanswered.
  static void DropHeld();

 private:
  CefRefPtr<CefResourceRequestHandler> Handler();

  const CefRefPtr<CefClient> client_;
  const CefRefPtr<CefBrowser> browser_;
  const CefRefPtr<CefFrame> frame_;
  const CefRefPtr<cef_runtime::RequestImpl> request_;
  const bool is_navigation_;
  const std::string initiator_;

  bool asked_handler_ = false;
  CefRefPtr<CefResourceRequestHandler> handler_;
  int restarts_ = 0;
  bool completed_ = false;
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_RESOURCE_LOAD_H_
