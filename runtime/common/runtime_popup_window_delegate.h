// The window the runtime gives a popup's browser view when the opener's
// view delegate did not: it shows the view, and closes once its browser has.

#ifndef TESSERA_RUNTIME_COMMON_RUNTIME_POPUP_WINDOW_DELEGATE_H_
#define TESSERA_RUNTIME_COMMON_RUNTIME_POPUP_WINDOW_DELEGATE_H_

#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "include/views/cef_window_delegate.h"

namespace cef_runtime {

class RuntimePopupWindowDelegate : public CefWindowDelegate {
 public:
  explicit RuntimePopupWindowDelegate(CefRefPtr<CefBrowserView> view);
  RuntimePopupWindowDelegate(const RuntimePopupWindowDelegate&) = delete;
  RuntimePopupWindowDelegate& operator=(const RuntimePopupWindowDelegate&) =
      delete;

  void OnWindowCreated(CefRefPtr<CefWindow> window) override;
  void OnWindowDestroyed(CefRefPtr<CefWindow> window) override;
  bool CanClose(CefRefPtr<CefWindow> window) override;

 private:
  CefRefPtr<CefBrowserView> view_;

  IMPLEMENT_REFCOUNTING(RuntimePopupWindowDelegate);
};

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_RUNTIME_POPUP_WINDOW_DELEGATE_H_
