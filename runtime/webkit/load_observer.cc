/*
 * Turns the web view's load, title and loading signals into calls on the browser's navigation
 * object. A load that goes well is reported as committed and then finished. A failed one is
 * reported once, as an error: the failure handlers leave a mark on the web view, and the finish
 * that follows takes it away and stays silent. The mark lives on the web view, so both failure
 * handlers and OnLoadChanged share it without a state object of their own.
 */
#include "runtime/webkit/load_observer.h"

#include <string>

#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/frame_impl.h"
#include "runtime/webkit/net_error.h"
#include "runtime/webkit/startup_trace.h"

namespace wk {

namespace {

// Set on the web view between a failed load and that load's end, which
// the client does not hear of: it had the error instead.
constexpr char kLoadFailedKey[] = "tessera-load-failed";

// The pointer is the one ConnectLoadSignals passed, and it holds no reference.
BrowserImpl* Browser(gpointer data) {
  return static_cast<BrowserImpl*>(data);
}

// A std::string can't be built from null, which WebKit returns for a missing URI or title.
std::string Text(const char* text) {
  return text ? text : "";
}

// The status of the main frame's document; 0 when it had no HTTP response.
int MainResourceStatus(WebKitWebView* web_view) {
  // Both the resource and its response can be null, for instance before anything has loaded.
  WebKitWebResource* resource = webkit_web_view_get_main_resource(web_view);
  WebKitURIResponse* response =
      resource ? webkit_web_resource_get_response(resource) : nullptr;
  return response
             ? static_cast<int>(webkit_uri_response_get_status_code(response))
             : 0;
}

// Both failure handlers end here, so a refused load is filtered the same way for ordinary and TLS
// errors. TakeRefusedLoad is asked first, and when it claims the URL nothing is reported.
void ReportError(BrowserImpl* browser,
                 const NetError& error,
                 const std::string& url) {
  // The gate reported its own refusal already; WebKit's interrupted load
  // is that refusal.
  if (browser->TakeRefusedLoad(url))
    return;
  browser->navigation().Failed(browser->main_frame(), error.code, error.text,
                               url);
}

void OnLoadChanged(WebKitWebView* web_view,
                   WebKitLoadEvent load_event,
                   gpointer data) {
  BrowserImpl* browser = Browser(data);
  // Holds the browser until the handler returns, as the client may let go of it during the calls
  // below.
  CefRefPtr<BrowserImpl> keep(browser);
  if (load_event == WEBKIT_LOAD_COMMITTED) {
    MarkStartup("first document committed");
    const std::string url = Text(webkit_web_view_get_uri(web_view));
    browser->OnMainFrameCommitted();
    // The frame gets its new URL before Committed runs, so a client asking for it from there
    // doesn't see the previous page's.
    browser->main_frame()->set_url(url);
    browser->navigation().Committed(browser->main_frame(), url);
  } else if (load_event == WEBKIT_LOAD_FINISHED) {
    MarkStartup("first load finished");
    // Reads and clears the mark in one step, so it silences one finish only and the next load
    // starts without it.
    if (g_object_steal_data(G_OBJECT(web_view), kLoadFailedKey))
      return;
    browser->navigation().Finished(browser->main_frame(),
                                   MainResourceStatus(web_view));
  }
}

gboolean OnLoadFailed(WebKitWebView* web_view,
                      WebKitLoadEvent load_event,
                      const char* failing_uri,
                      GError* error,
                      gpointer data) {
  // Set before ReportError and whatever comes of it: even a refusal that ReportError drops must
  // not show up later as a finished load.
  g_object_set_data(G_OBJECT(web_view), kLoadFailedKey, GINT_TO_POINTER(1));
  ReportError(Browser(data), NetErrorFromGError(error), Text(failing_uri));
  // No stock error page: the client shows its own.
  return TRUE;
}

gboolean OnLoadFailedWithTlsErrors(WebKitWebView* web_view,
                                   const char* failing_uri,
                                   GTlsCertificate* certificate,
                                   GTlsCertificateFlags errors,
                                   gpointer data) {
  // Needs the same mark as OnLoadFailed, since the finish that follows a TLS failure would
  // otherwise be reported as a success.
  g_object_set_data(G_OBJECT(web_view), kLoadFailedKey, GINT_TO_POINTER(1));
  ReportError(Browser(data), NetErrorFromTlsFlags(errors), Text(failing_uri));
  return TRUE;
}

void OnTitleChanged(WebKitWebView* web_view, GParamSpec*, gpointer data) {
  BrowserImpl* browser = Browser(data);
  CefRefPtr<BrowserImpl> keep(browser);
  browser->navigation().TitleChanged(Text(webkit_web_view_get_title(web_view)));
}

void OnLoadingChanged(WebKitWebView* web_view, GParamSpec*, gpointer data) {
  BrowserImpl* browser = Browser(data);
  CefRefPtr<BrowserImpl> keep(browser);
  // Reads all three values afresh from the view, so back and forward are brought up to date when
  // loading starts and when it stops.
  browser->navigation().LoadingChanged(
      webkit_web_view_is_loading(web_view),
      webkit_web_view_can_go_back(web_view),
      webkit_web_view_can_go_forward(web_view));
}

}  // namespace

// To be called once for each web view, while it exists: a second call would connect every handler
// again and double each report.
void ConnectLoadSignals(BrowserImpl* browser) {
  WebKitWebView* web_view = browser->web_view();
  g_signal_connect(web_view, "load-changed", G_CALLBACK(OnLoadChanged),
                   browser);
  g_signal_connect(web_view, "load-failed", G_CALLBACK(OnLoadFailed), browser);
  g_signal_connect(web_view, "load-failed-with-tls-errors",
                   G_CALLBACK(OnLoadFailedWithTlsErrors), browser);
  g_signal_connect(web_view, "notify::title", G_CALLBACK(OnTitleChanged),
                   browser);
  g_signal_connect(web_view, "notify::is-loading", G_CALLBACK(OnLoadingChanged),
                   browser);
}

}  // namespace wk
