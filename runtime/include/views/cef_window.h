// A Views top-level window.

#ifndef CEF_INCLUDE_VIEWS_CEF_WINDOW_H_
#define CEF_INCLUDE_VIEWS_CEF_WINDOW_H_

#include "include/internal/cef_export.h"
#include "include/internal/cef_types.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_window_delegate.h"

class CefWindow : public CefPanel {
 public:
  // Creates a top-level window; the runtime owns it until it is destroyed.
  // The delegate is asked, in this order: GetWindowRuntimeStyle,
  // GetInitialShowState, GetParentWindow, GetInitialBounds, IsFrameless,
  // CanResize, CanMaximize, CanMinimize, then GetPreferredSize when the
  // initial bounds are empty; then it is told OnWindowCreated. The initial
  // show state goes with the first Show.
  //
  // A browser view added to the window tells its delegate
  // OnParentViewChanged and OnWindowChanged, then the window's delegate
  // OnChildViewChanged. Close asks CanClose; once allowed, the window tells
  // OnWindowClosing, destroys its browsers (OnBrowserDestroyed, then
  // OnBeforeClose), removes its views (OnWindowChanged, OnParentViewChanged,
  // OnChildViewChanged) and tells OnWindowDestroyed.
  CEF_EXPORT static CefRefPtr<CefWindow> CreateTopLevelWindow(
      CefRefPtr<CefWindowDelegate> delegate);

  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Close() = 0;
  virtual bool IsClosed() = 0;
  virtual void Activate() = 0;
  virtual bool IsActive() = 0;
  virtual void Maximize() = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool IsMaximized() = 0;
  virtual bool IsMinimized() = 0;
  virtual bool IsFullscreen() = 0;
  virtual void SetTitle(const CefString& title) = 0;
  virtual CefString GetTitle() = 0;
  virtual CefWindowHandle GetWindowHandle() = 0;
  virtual cef_runtime_style_t GetRuntimeStyle() = 0;
};

inline CefRefPtr<CefWindow> CefWindowDelegate::GetParentWindow(
    CefRefPtr<CefWindow> window,
    bool* is_menu,
    bool* can_activate_menu) {
  return nullptr;
}

#endif  // CEF_INCLUDE_VIEWS_CEF_WINDOW_H_
