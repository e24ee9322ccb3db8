// The delegate of every top-level Views window that the shell opens: it
// hosts one browser view, maximised, and lets the window close only once the
// browser has closed.

#ifndef TESSERA_VIEWS_SHELL_WINDOW_DELEGATE_H_
#define TESSERA_VIEWS_SHELL_WINDOW_DELEGATE_H_

#include "handler/shell_settings.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "include/views/cef_window_delegate.h"

class ShellWindowDelegate : public CefWindowDelegate {
 public:
  ShellWindowDelegate(CefRefPtr<CefBrowserView> hosted_view,
                      cef_runtime_style_t style,
                      cef_show_state_t show_state,
                      const ShellSettings& settings);
  ShellWindowDelegate(const ShellWindowDelegate&) = delete;
  ShellWindowDelegate& operator=(const ShellWindowDelegate&) = delete;

  // CefViewDelegate:
  CefSize GetPreferredSize(CefRefPtr<CefView> view) override;

  // CefWindowDelegate:
  void OnWindowCreated(CefRefPtr<CefWindow> window) override;
  void OnWindowDestroyed(CefRefPtr<CefWindow> window) override;
  cef_show_state_t GetInitialShowState(CefRefPtr<CefWindow> window) override;
  bool CanMaximize(CefRefPtr<CefWindow> window) override;
  bool CanMinimize(CefRefPtr<CefWindow> window) override;
  bool CanClose(CefRefPtr<CefWindow> window) override;
  bool OnKeyEvent(CefRefPtr<CefWindow> window,
                  const CefKeyEvent& event) override;
  cef_runtime_style_t GetWindowRuntimeStyle() override;

 private:
  CefRefPtr<CefBrowserView> hosted_view_;
  const cef_runtime_style_t style_;
  const cef_show_state_t show_state_;
  const bool strict_lockdown_;

  IMPLEMENT_REFCOUNTING(ShellWindowDelegate);
};

#endif  // TESSERA_VIEWS_SHELL_WINDOW_DELEGATE_H_
