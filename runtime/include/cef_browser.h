// A browser and its host: the page side and the window side of one browser.

#ifndef CEF_INCLUDE_CEF_BROWSER_H_
#define CEF_INCLUDE_CEF_BROWSER_H_

#include "include/cef_base.h"
#include "include/cef_frame.h"
#include "include/cef_request_context.h"
#include "include/cef_values.h"
#include "include/internal/cef_export.h"
#include "include/internal/cef_types.h"
#include "include/internal/cef_win.h"

class CefBrowserHost;
class CefClient;

class CefBrowser : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  // The main frame's session history; a history navigation passes the
  // runtime's navigation gate like any other.
  virtual bool CanGoBack() = 0;
  virtual void GoBack() = 0;
  virtual bool CanGoForward() = 0;
  virtual void GoForward() = 0;
  virtual bool IsLoading() = 0;
  virtual void Reload() = 0;
  virtual void StopLoad() = 0;
  virtual int GetIdentifier() = 0;
  // True when `that` refers to the same browser as this object.
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  virtual bool IsPopup() = 0;
  virtual bool HasDocument() = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  virtual CefRefPtr<CefFrame> GetFocusedFrame() = 0;
};

class CefBrowserHost : public virtual CefBaseRefCounted {
 public:
  // Creates a browser with a native window of its own. Asynchronous: the
  // client learns of the browser in OnAfterCreated. False when the request
  // was refused.
  CEF_EXPORT static bool CreateBrowser(
      const CefWindowInfo& window_info,
      CefRefPtr<CefClient> client,
      const CefString& url,
      const CefBrowserSettings& settings,
      CefRefPtr<CefDictionaryValue> extra_info,
      CefRefPtr<CefRequestContext> request_context);

  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Asks the browser to close; with `force_close` the page gets no say.
  virtual void CloseBrowser(bool force_close) = 0;
  // The first call starts the browser's close and returns false; calls made
  // while that close is pending return false; once the browser has closed,
  // returns true.
  virtual bool TryCloseBrowser() = 0;
  virtual void SetFocus(bool focus) = 0;
  // The native window of the browser; null when it has none.
  virtual CefWindowHandle GetWindowHandle() = 0;
  virtual CefWindowHandle GetOpenerWindowHandle() = 0;
  virtual bool HasView() = 0;
  virtual CefRefPtr<CefClient> GetClient() = 0;
  virtual CefRefPtr<CefRequestContext> GetRequestContext() = 0;
  virtual cef_runtime_style_t GetRuntimeStyle() = 0;
  // The page shows in fullscreen, as it asked.
  virtual bool IsFullscreen() = 0;
  // Ends the page's fullscreen; called while the display handler hears of
  // the page entering it, refuses the page's request. `will_cause_resize`
  // tells whether the window changes size, as the runtime's own exit does.
  virtual void ExitFullscreen(bool will_cause_resize) = 0;
};

#endif  // CEF_INCLUDE_CEF_BROWSER_H_
