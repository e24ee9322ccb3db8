// The runtime's factories of requests and responses.

#include "runtime/common/request_impl.h"
#include "runtime/common/response_impl.h"

// static
CefRefPtr<CefRequest> CefRequest::Create() {
  return new cef_runtime::RequestImpl();
}

// static
CefRefPtr<CefResponse> CefResponse::Create() {
  return new cef_runtime::ResponseImpl();
}
