// The handler's request role: the server-issued "Content-Id" value, taken
// from responses and echoed on every later request. All of it runs on the
// runtime's IO thread, the only thread that touches content_id_.

#include "handler/simple_handler.h"

namespace {

// Spelled exactly so; matched case-sensitively.
const CefString& ContentIdHeaderName() {
  static const CefString name(u"Content-Id");
  return name;
}

}  // namespace

CefRefPtr<CefResourceRequestHandler> SimpleHandler::GetResourceRequestHandler(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request,
    bool is_navigation,
    bool is_download,
    const CefString& request_initiator,
    bool& disable_default_handling) {
  // Every request alike: any browser, frame, scheme or resource type.
  return this;
}

CefResourceRequestHandler::ReturnValue SimpleHandler::OnBeforeResourceLoad(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request,
    CefRefPtr<CefCallback> callback) {
  if (content_id_.empty())
    return RV_CONTINUE;

  // Added, never merged: an entry the page set itself stays beside ours, and
  // ours comes after it.
  HeaderMap headers;
  request->GetHeaderMap(headers);
  headers.emplace(ContentIdHeaderName(), CefString(content_id_));
  request->SetHeaderMap(headers);
  return RV_CONTINUE;
}

bool SimpleHandler::OnResourceResponse(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       CefRefPtr<CefRequest> request,
                                       CefRefPtr<CefResponse> response) {
  HeaderMap headers;
  response->GetHeaderMap(headers);
  // The map's own order is case-sensitive, so "content-id" is not found; of
  // several entries the first one listed wins. An empty value is kept too: it
  // stops the echo until a later response brings a value.
  const auto it = headers.lower_bound(ContentIdHeaderName());
  if (it != headers.end() && it->first == ContentIdHeaderName())
    content_id_ = it->second.ToString();
  return false;
}
