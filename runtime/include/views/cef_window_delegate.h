// Callbacks of a Views top-level window.

#ifndef CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_

#include "include/cef_base.h"
#include "include/internal/cef_types.h"
#include "include/views/cef_panel_delegate.h"

class CefWindow;

class CefWindowDelegate : public CefPanelDelegate {
 public:
  virtual void OnWindowCreated(CefRefPtr<CefWindow> window) {}
  virtual void OnWindowClosing(CefRefPtr<CefWindow> window) {}
  virtual void OnWindowDestroyed(CefRefPtr<CefWindow> window) {}
  virtual void OnWindowActivationChanged(CefRefPtr<CefWindow> window,
                                         bool active) {}
  virtual void OnWindowBoundsChanged(CefRefPtr<CefWindow> window,
                                     const CefRect& new_bounds) {}
  virtual void OnWindowFullscreenTransition(CefRefPtr<CefWindow> window,
                                            bool is_completed) {}
  // Null: the window has no parent.
  virtual CefRefPtr<CefWindow> GetParentWindow(CefRefPtr<CefWindow> window,
                                               bool* is_menu,
                                               bool* can_activate_menu);
  virtual bool IsWindowModalDialog(CefRefPtr<CefWindow> window) {
    return false;
  }
  // Empty bounds: the runtime sizes the window from its preferred size.
  virtual CefRect GetInitialBounds(CefRefPtr<CefWindow> window) {
    return CefRect();
  }
  virtual cef_show_state_t GetInitialShowState(CefRefPtr<CefWindow> window) {
    return CEF_SHOW_STATE_NORMAL;
  }
  virtual bool IsFrameless(CefRefPtr<CefWindow> window) { return false; }
  virtual bool WithStandardWindowButtons(CefRefPtr<CefWindow> window) {
    return !IsFrameless(window);
  }
  virtual bool GetTitlebarHeight(CefRefPtr<CefWindow> window,
                                 float* titlebar_height) {
    return false;
  }
  virtual cef_state_t AcceptsFirstMouse(CefRefPtr<CefWindow> window) {
    return STATE_DEFAULT;
  }
  // Asked once, at creation: what the user or the window manager may do to
  // the window on their own. The client's own calls (Maximize, Minimize,
  // Restore) are never refused. A "no" withholds the window manager's
  // control where the window system lets the runtime ask (false from
  // CanResize asks it to keep the window's size), and where a window
  // manager changes the window's state all the same, the runtime puts back
  // the state the client gave it: false from CanMinimize shows a minimised
  // window again, false from CanMaximize keeps the window maximised, or not,
  // as the client left it (a maximised window moved or resized by the
  // window manager is maximised again).
  virtual bool CanResize(CefRefPtr<CefWindow> window) { return true; }
  virtual bool CanMaximize(CefRefPtr<CefWindow> window) { return true; }
  virtual bool CanMinimize(CefRefPtr<CefWindow> window) { return true; }
  // Asked for every close request; false keeps the window open.
  virtual bool CanClose(CefRefPtr<CefWindow> window) { return true; }
  virtual bool OnAccelerator(CefRefPtr<CefWindow> window, int command_id) {
    return false;
  }
  // A key event that no control in the window handled; true: handled.
  virtual bool OnKeyEvent(CefRefPtr<CefWindow> window,
                          const CefKeyEvent& event) {
    return false;
  }
  virtual void OnThemeColorsChanged(CefRefPtr<CefWindow> window,
                                    bool chrome_theme) {}
  virtual cef_runtime_style_t GetWindowRuntimeStyle() {
    return CEF_RUNTIME_STYLE_DEFAULT;
  }
};

// The defaults that need the complete window type.
#include "include/views/cef_window.h"

#endif  // CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_
