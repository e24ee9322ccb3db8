/*
 * Turns WebKit's policy decisions and resource signals into the client's request, response and
 * completion reports. A document takes two paths: OnDecidePolicy reports its response before it is
 * shown and files the load under its address in the browser's reported_documents, and
 * OnResourceResponse later takes that load over instead of reporting again. Other resources are
 * reported from their own signals, with a ResourceWatch carrying the state from start to end. The
 * load must be filed before the decision is answered, or the resource would find no entry and
 * report the response twice.
 */
#include "runtime/webkit/resource_observer.h"

#include <memory>
#include <string>

#include "runtime/common/request_impl.h"
#include "runtime/common/response_impl.h"
#include "runtime/core/resource_load.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/frame_impl.h"
#include "runtime/webkit/header_echo.h"
#include "runtime/webkit/header_values.h"
#include "runtime/webkit/navigation_decisions.h"
#include "runtime/webkit/net_error.h"

namespace wk {

namespace {

// The resource owns its watch under this key. Setting the key again on the same resource would
// delete a watch that the connected handlers still point to.
constexpr char kResourceWatchKey[] = "tessera-resource-watch";

// What the engine keeps of a resource's request until the resource is gone.
struct ResourceWatch {
  // Keeps the browser alive as long as the resource, even after it has closed; the handlers
  // therefore ask IsOpen.
  CefRefPtr<BrowserImpl> browser;
  // Starts as a load of the watch's own; for a document it is exchanged for the one whose response
  // was reported at the policy decision.
  std::shared_ptr<core::ResourceLoad> load;
  // A sub-frame's document, by the request's fetch destination. Browsers
  // send that only to potentially trustworthy origins (https, loopback).
  bool is_frame_document = false;
  // WebKit emits "finished" after "failed" too; this flag keeps such a load from being completed a
  // second time as a success.
  bool failed = false;
};

// WebKit's getters may return null, from which a std::string must not be built.
std::string Text(const char* text) {
  return text ? text : "";
}

CefRefPtr<cef_runtime::RequestImpl> RequestFrom(WebKitURIRequest* request,
                                                cef_resource_type_t type) {
  CefRefPtr<cef_runtime::RequestImpl> result = new cef_runtime::RequestImpl();
  result->SetURL(Text(webkit_uri_request_get_uri(request)));
  // Without a method the new request keeps its default.
  if (const char* method = webkit_uri_request_get_http_method(request))
    result->SetMethod(method);
  result->SetHeaderMap(
      HeaderMapFromSoup(webkit_uri_request_get_http_headers(request)));
  result->set_resource_type(type);
  return result;
}

CefRefPtr<cef_runtime::ResponseImpl> ResponseFrom(WebKitURIResponse* response) {
  CefRefPtr<cef_runtime::ResponseImpl> result = new cef_runtime::ResponseImpl();
  result->SetURL(Text(webkit_uri_response_get_uri(response)));
  result->SetStatus(
      static_cast<int>(webkit_uri_response_get_status_code(response)));
  result->SetMimeType(Text(webkit_uri_response_get_mime_type(response)));
  result->SetHeaderMap(
      HeaderMapFromSoup(webkit_uri_response_get_http_headers(response)));
  return result;
}

// Without headers or the destination header the answer is false, and a sub-frame's document is
// then treated as a plain sub-resource.
bool IsFrameDocument(WebKitURIRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  const char* destination =
      headers ? soup_message_headers_get_one(headers, "Sec-Fetch-Dest")
              : nullptr;
  return destination && (g_str_equal(destination, "iframe") ||
                         g_str_equal(destination, "frame"));
}

// A response that WebKit would save rather than show.
bool IsDownload(WebKitResponsePolicyDecision* decision,
                WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  const char* disposition =
      headers ? soup_message_headers_get_one(headers, "Content-Disposition")
              : nullptr;
  // Compares just the 10 letters of "attachment", in any case, so "Attachment; filename=a.pdf" is
  // a download. "inline" is not, unless WebKit cannot show the MIME type.
  return (disposition &&
          g_ascii_strncasecmp(disposition, "attachment", 10) == 0) ||
         !webkit_response_policy_decision_is_mime_type_supported(decision);
}

// The main frame is one shared object, while a sub-frame gets a new FrameImpl on each call. Two
// reports about the same sub-frame therefore carry different objects.
CefRefPtr<FrameImpl> FrameFor(BrowserImpl* browser,
                              bool is_main,
                              const std::string& url) {
  if (is_main)
    return browser->main_frame();
  return new FrameImpl(browser, /*is_main=*/false, url);
}

// Takes `load`'s entry back when its document was not shown: its resource
// may never report the response that would take it.
void Forget(BrowserImpl::ReportedDocuments& reported,
            const std::string& url,
            const std::shared_ptr<core::ResourceLoad>& load) {
  // The address alone does not identify the entry: one that belongs to another load of the same
  // address must stay. If the resource has already taken the entry, nothing matches and nothing
  // changes.
  auto [first, last] = reported.equal_range(url);
  for (auto it = first; it != last; ++it) {
    if (it->second == load) {
      reported.erase(it);
      return;
    }
  }
}

// Schemes the engine loads itself. Another scheme would only fail the
// frame's load and lose its page, so such a navigation is dropped, as the
// runtime does with an address it leaves to the desktop; nothing is handed
// to the desktop.
bool IsLoadable(const char* uri) {
  // GLib returns the scheme in lower case, so "HTTPS" matches "https". A null address or one
  // without a scheme gives null, which g_strcmp0 accepts and which equals no entry, so the
  // navigation is dropped.
  const char* scheme = uri ? g_uri_peek_scheme(uri) : nullptr;
  static constexpr const char* kLoadable[] = {"http", "https", "file",
                                              "data", "blob",  "about"};
  for (const char* loadable : kLoadable) {
    if (g_strcmp0(scheme, loadable) == 0)
      return true;
  }
  return false;
}

void OnNavigationAction(BrowserImpl* browser,
                        WebKitNavigationPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  // OnDecidePolicy returns TRUE whichever branch runs, so WebKit's default handler does not step
  // in: once called, DecideNavigation has the decision to settle.
  if (IsLoadable(webkit_uri_request_get_uri(request)))
    DecideNavigation(browser, decision);
  else
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
}

gboolean OnDecidePolicy(WebKitWebView* web_view,
                        WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type,
                        gpointer data) {
  // Holds the browser for the length of the handler, as the signal's data is a plain pointer.
  CefRefPtr<BrowserImpl> browser(static_cast<BrowserImpl*>(data));
  // FALSE passes the decision on to WebKit's default handling.
  if (!browser->IsOpen())
    return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    OnNavigationAction(browser.get(),
                       WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    return TRUE;
  }
  // What remains here is a request for a new window, which is left to WebKit.
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return FALSE;
  auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  WebKitURIResponse* response =
      webkit_response_policy_decision_get_response(response_decision);
  const bool is_main =
      webkit_response_policy_decision_is_main_frame_main_resource(
          response_decision);
  const std::string url = Text(webkit_uri_response_get_uri(response));
  CefRefPtr<FrameImpl> frame = FrameFor(browser.get(), is_main, url);
  WebKitURIRequest* document_request =
      webkit_response_policy_decision_get_request(response_decision);
  // Nothing of the document has been shown yet.
  if (!AllowAtResponse(browser.get(), frame, document_request)) {
    // Just the main document's refusal is recorded; a refused sub-frame is dropped without a
    // record.
    if (is_main)
      browser->AddRefusedLoad(url);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto load = std::make_shared<core::ResourceLoad>(
      browser->client(), browser.get(), frame,
      RequestFrom(document_request, is_main ? RT_MAIN_FRAME : RT_SUB_FRAME),
      /*is_navigation=*/true, std::string());
  const bool download = IsDownload(response_decision, response);
  // Filed before the report, because the answer below may let WebKit go on to the resource's own
  // response signal. A download is not filed, as its document is not shown.
  if (!download)
    browser->reported_documents().emplace(url, load);

  // The document waits until the client has seen its response and the
  // request headers that follow from it are with the web processes.
  g_object_ref(decision);
  // The callback has to run exactly once. If it did not run, the decision would stay unanswered
  // and its reference held; a second run would release a reference it does not own.
  ReportResponse(browser, frame, load, ResponseFrom(response),
                 /*is_navigation=*/true,
                 [browser, url, load, decision, download](bool proceed) {
                   // A download is ignored even when `proceed` is true. Forget then finds no entry
                   // for it, while for a refused document it removes the one filed above.
                   if (download || !proceed) {
                     Forget(browser->reported_documents(), url, load);
                     webkit_policy_decision_ignore(decision);
                   } else {
                     webkit_policy_decision_use(decision);
                   }
                   g_object_unref(decision);
                 });
  return TRUE;
}

void OnResourceResponse(WebKitWebResource* resource,
                        GParamSpec*,
                        gpointer data) {
  auto* watch = static_cast<ResourceWatch*>(data);
  WebKitURIResponse* response = webkit_web_resource_get_response(resource);
  // The property can change without a response to read, and a closed browser gets no more reports.
  if (!response || !watch->browser->IsOpen())
    return;
  const std::string url = Text(webkit_uri_response_get_uri(response));
  auto& reported = watch->browser->reported_documents();
  if (const auto it = reported.find(url); it != reported.end()) {
    // The completion now goes to the load whose response the client has already seen. The load
    // made at the resource's start is dropped.
    watch->load = std::move(it->second);
    reported.erase(it);
    return;
  }
  // Asynchronous: a request the page starts before the new set reaches its
  // web process still goes out with the set before.
  ReportResponse(watch->browser,
                 FrameFor(watch->browser.get(), !watch->is_frame_document, url),
                 watch->load, ResponseFrom(response),
                 /*is_navigation=*/false, nullptr);
}

// The response as far as it came, or null.
CefRefPtr<cef_runtime::ResponseImpl> ResponseOf(WebKitWebResource* resource) {
  WebKitURIResponse* response = webkit_web_resource_get_response(resource);
  return response ? ResponseFrom(response) : nullptr;
}

void OnResourceFinished(WebKitWebResource* resource, gpointer data) {
  auto* watch = static_cast<ResourceWatch*>(data);
  CefRefPtr<BrowserImpl> browser = watch->browser;
  if (watch->failed)
    return;
  WebKitURIResponse* response = webkit_web_resource_get_response(resource);
  // The size is the length the response declares, not a count of bytes received, and 0 without a
  // response.
  ReportComplete(watch->load, ResponseOf(resource), ERR_NONE,
                 response
                     ? static_cast<int64_t>(
                           webkit_uri_response_get_content_length(response))
                     : 0);
  // The completion above is reported even for a closed browser; the navigation is told just of
  // sub-frame documents, and while the browser is open.
  if (!watch->is_frame_document || !browser->IsOpen())
    return;
  browser->navigation().Finished(
      FrameFor(browser.get(), false,
               Text(webkit_web_resource_get_uri(resource))),
      response ? static_cast<int>(webkit_uri_response_get_status_code(response))
               : 0);
}

void OnResourceFailed(WebKitWebResource* resource,
                      GError* error,
                      gpointer data) {
  auto* watch = static_cast<ResourceWatch*>(data);
  // Set before anything is reported, so that the "finished" signal that follows returns early.
  watch->failed = true;
  CefRefPtr<BrowserImpl> browser = watch->browser;
  const NetError net_error = NetErrorFromGError(error);
  // A response that arrived before the failure is still passed along, but the size is given as 0.
  ReportComplete(watch->load, ResponseOf(resource), net_error.code, 0);
  if (!watch->is_frame_document || !browser->IsOpen())
    return;
  const std::string url = Text(webkit_web_resource_get_uri(resource));
  browser->navigation().Failed(FrameFor(browser.get(), false, url),
                               net_error.code, net_error.text, url);
}

void DeleteWatch(gpointer data) {
  delete static_cast<ResourceWatch*>(data);
}

// Gives the resource a watch and a load of its own. For a document this load counts if it fails
// before any response; otherwise the one filed by OnDecidePolicy usually replaces it.
void OnResourceLoadStarted(WebKitWebView* web_view,
                           WebKitWebResource* resource,
                           WebKitURIRequest* request,
                           gpointer data) {
  auto* watch = new ResourceWatch();
  watch->browser = static_cast<BrowserImpl*>(data);
  watch->is_frame_document = IsFrameDocument(request);
  // WebKit makes the main frame's document the main resource before it
  // tells of its start.
  const bool is_main_document =
      webkit_web_view_get_main_resource(web_view) == resource;
  const std::string url = Text(webkit_uri_request_get_uri(request));
  // Whatever is not a sub-frame's document is credited to the main frame, including an image
  // inside a sub-frame. The type is chosen in order: main document, then sub-frame document, then
  // sub-resource, and the first two count as navigations.
  watch->load = std::make_shared<core::ResourceLoad>(
      watch->browser->client(), watch->browser.get(),
      FrameFor(watch->browser.get(), !watch->is_frame_document, url),
      RequestFrom(request, is_main_document           ? RT_MAIN_FRAME
                           : watch->is_frame_document ? RT_SUB_FRAME
                                                      : RT_SUB_RESOURCE),
      /*is_navigation=*/is_main_document || watch->is_frame_document,
      std::string());
  // Freed with the resource, after its last signal.
  g_object_set_data_full(G_OBJECT(resource), kResourceWatchKey, watch,
                         DeleteWatch);
  // The three handlers take the watch as a plain pointer, which holds because the resource owns
  // both the watch and the connections.
  g_signal_connect(resource, "notify::response", G_CALLBACK(OnResourceResponse),
                   watch);
  g_signal_connect(resource, "finished", G_CALLBACK(OnResourceFinished), watch);
  g_signal_connect(resource, "failed", G_CALLBACK(OnResourceFailed), watch);
}

}  // namespace

// The browser is passed without a reference, so these handlers have to be disconnected before it
// is destroyed.
void ConnectResourceSignals(BrowserImpl* browser) {
  WebKitWebView* web_view = browser->web_view();
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(OnDecidePolicy),
                   browser);
  g_signal_connect(web_view, "resource-load-started",
                   G_CALLBACK(OnResourceLoadStarted), browser);
}

}  // namespace wk
