// Browser-level request hooks: navigation, authentication, certificates,
// renderer health, and the per-request handler.

#ifndef CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
#define CEF_INCLUDE_CEF_REQUEST_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_callback.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_request_handler.h"
#include "include/cef_ssl_info.h"
#include "include/internal/cef_types.h"

class CefRequestHandler : public virtual CefBaseRefCounted {
 public:
  using TerminationStatus = cef_termination_status_t;
  using WindowOpenDisposition = cef_window_open_disposition_t;

  // Called on the UI thread before a frame's document changes, once for
  // each hop (a redirect hop with `is_redirect`), whatever caused it: a
  // link, a script, a form, history, a reload, a popup the client loads in
  // place, a drop, the client's own loads. `request` is read-only; its
  // transition type says how the navigation came about (TT_EXPLICIT: the
  // client's own load) and its headers are those the request would carry.
  // The runtime has already refused what no client may let through
  // (include/cef_life_span_handler.h and runtime/core/navigation.h).
  // Returning true refuses it: nothing is sent for it where the engine can
  // tell the frame before the request (runtime/webkit/README.md), and the
  // frame reports OnLoadError with ERR_ABORTED.
  virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefRequest> request,
                              bool user_gesture,
                              bool is_redirect) {
    return false;
  }
  virtual bool OnOpenURLFromTab(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                const CefString& target_url,
                                WindowOpenDisposition target_disposition,
                                bool user_gesture) {
    return false;
  }
  // Called on the IO thread for every request.
  virtual CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      bool is_navigation,
      bool is_download,
      const CefString& request_initiator,
      bool& disable_default_handling) {
    return nullptr;
  }
  virtual bool GetAuthCredentials(CefRefPtr<CefBrowser> browser,
                                  const CefString& origin_url,
                                  bool isProxy,
                                  const CefString& host,
                                  int port,
                                  const CefString& realm,
                                  const CefString& scheme,
                                  CefRefPtr<CefAuthCallback> callback) {
    return false;
  }
  virtual bool OnCertificateError(CefRefPtr<CefBrowser> browser,
                                  cef_errorcode_t cert_error,
                                  const CefString& request_url,
                                  CefRefPtr<CefSSLInfo> ssl_info,
                                  CefRefPtr<CefCallback> callback) {
    return false;
  }
  virtual bool OnSelectClientCertificate(
      CefRefPtr<CefBrowser> browser,
      bool isProxy,
      const CefString& host,
      int port,
      const X509CertificateList& certificates,
      CefRefPtr<CefSelectClientCertificateCallback> callback) {
    return false;
  }
  virtual void OnRenderViewReady(CefRefPtr<CefBrowser> browser) {}
  virtual bool OnRenderProcessUnresponsive(CefRefPtr<CefBrowser> browser,
                                           CefRefPtr<CefCallback> callback) {
    return false;
  }
  virtual void OnRenderProcessResponsive(CefRefPtr<CefBrowser> browser) {}
  // The process that ran the browser's page has ended. Before this call, a
  // dialog the page had on show (a file chooser, a print dialog) has been
  // dismissed as if cancelled, and a load the page was running has ended
  // without OnLoadEnd or OnLoadError: OnLoadingStateChange reports loading
  // settled, once. The main frame keeps its address, so that a load
  // started from here (LoadURL, Reload) brings the page back. Called only
  // while the browser is open: when a close waits on the page
  // (beforeunload), the close goes on instead, and the client hears of the
  // close alone.
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                         TerminationStatus status,
                                         int error_code,
                                         const CefString& error_string) {}
  virtual void OnDocumentAvailableInMainFrame(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
