// The runtime's factories of requests and responses: counted like every
// object the engine hands out.

#include "runtime/sim/request_impl.h"
#include "runtime/sim/response_impl.h"

// static
CefRefPtr<CefRequest> CefRequest::Create() {
  return new sim::RequestImpl();
}

// static
CefRefPtr<CefResponse> CefResponse::Create() {
  return new sim::ResponseImpl();
}
