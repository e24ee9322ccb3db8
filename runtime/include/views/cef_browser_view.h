// A Views view that hosts a browser.

#ifndef CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_
#define CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/internal/cef_export.h"
#include "include/views/cef_browser_view_delegate.h"
#include "include/views/cef_view.h"

class CefBrowserView : public CefView {
 public:
  // Creates the view; its browser is created once the view is in a window.
  CEF_EXPORT static CefRefPtr<CefBrowserView> CreateBrowserView(
      CefRefPtr<CefClient> client,
      const CefString& url,
      const CefBrowserSettings& settings,
      CefRefPtr<CefDictionaryValue> extra_info,
      CefRefPtr<CefRequestContext> request_context,
      CefRefPtr<CefBrowserViewDelegate> delegate);
  // The view that hosts `browser`, or null when it has a native window.
  CEF_EXPORT static CefRefPtr<CefBrowserView> GetForBrowser(
      CefRefPtr<CefBrowser> browser);

  // Null until the browser exists and after it has closed.
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual cef_runtime_style_t GetRuntimeStyle() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_
