// Browser life span: popups, creation and closing.

#ifndef CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
#define CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_values.h"
#include "include/internal/cef_types.h"
#include "include/internal/cef_win.h"

class CefClient;

class CefLifeSpanHandler : public virtual CefBaseRefCounted {
 public:
  using WindowOpenDisposition = cef_window_open_disposition_t;

  // Called on the UI thread before a popup browser is created. Returning
  // true cancels the popup; by default the runtime creates it. A load the
  // handler starts in `browser`'s main frame from here is the popup loaded
  // in place: the navigation of `frame`, the frame that asked, with its
  // user gesture and its document as the referrer. The runtime loads it
  // only when it is an http, https or blob: address and that frame may
  // navigate the top frame (not a sandboxed frame without that right);
  // otherwise the load ends with OnLoadError and ERR_ABORTED, and the page
  // stays.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> frame,
                             const CefString& target_url,
                             const CefString& target_frame_name,
                             WindowOpenDisposition target_disposition,
                             bool user_gesture,
                             const CefPopupFeatures& popupFeatures,
                             CefWindowInfo& windowInfo,
                             CefRefPtr<CefClient>& client,
                             CefBrowserSettings& settings,
                             CefRefPtr<CefDictionaryValue>& extra_info,
                             bool* no_javascript_access) {
    return false;
  }

  // Called before a developer-tools popup is created; by default nothing.
  virtual void OnBeforeDevToolsPopup(CefRefPtr<CefBrowser> browser,
                                     CefWindowInfo& windowInfo,
                                     CefRefPtr<CefClient>& client,
                                     CefBrowserSettings& settings,
                                     CefRefPtr<CefDictionaryValue>& extra_info,
                                     bool* use_default_window) {}

  virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) {}

  // Returning false lets the runtime go on with its standard closing.
  virtual bool DoClose(CefRefPtr<CefBrowser> browser) { return false; }

  // The browser's last callback; release every reference to it here.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
