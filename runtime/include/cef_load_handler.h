// Loading of frames: start, end and failure.

#ifndef CEF_INCLUDE_CEF_LOAD_HANDLER_H_
#define CEF_INCLUDE_CEF_LOAD_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/internal/cef_types.h"

// The runtime calls these on the UI thread, in one order for every engine:
// - OnLoadingStateChange(true) once the main frame starts a navigation that
//   the request handler's OnBeforeBrowse is about to be asked about, and
//   OnLoadingStateChange(false) when it has ended, loaded, failed or been
//   refused;
// - for each frame's document: OnLoadStart when it commits (after the
//   display handler's OnAddressChange for the main frame), then OnLoadEnd
//   with its HTTP status once it and its resources are in, or OnLoadError
//   instead of both when it fails before committing;
// - a navigation that the runtime or OnBeforeBrowse refused ends with
//   OnLoadError(ERR_ABORTED) for its frame: nothing was sent for it.
class CefLoadHandler : public virtual CefBaseRefCounted {
 public:
  using ErrorCode = cef_errorcode_t;
  using TransitionType = cef_transition_type_t;

  virtual void OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                                    bool isLoading,
                                    bool canGoBack,
                                    bool canGoForward) {}
  virtual void OnLoadStart(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           TransitionType transition_type) {}
  virtual void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         int httpStatusCode) {}
  virtual void OnLoadError(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           ErrorCode errorCode,
                           const CefString& errorText,
                           const CefString& failedUrl) {}
};

#endif  // CEF_INCLUDE_CEF_LOAD_HANDLER_H_
