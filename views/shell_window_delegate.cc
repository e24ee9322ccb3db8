#include "views/shell_window_delegate.h"

namespace {

// In density-independent pixels; with no initial bounds the runtime sizes the
// window from it, though the window is maximised straight away.
constexpr int kPreferredWidth = 800;
constexpr int kPreferredHeight = 600;

}  // namespace

ShellWindowDelegate::ShellWindowDelegate(CefRefPtr<CefBrowserView> hosted_view,
                                         cef_runtime_style_t style,
                                         cef_show_state_t show_state,
                                         const ShellSettings& settings)
    : hosted_view_(hosted_view),
      style_(style),
      show_state_(show_state),
      strict_lockdown_(settings.strict_lockdown) {}

CefSize ShellWindowDelegate::GetPreferredSize(CefRefPtr<CefView> view) {
  return CefSize(kPreferredWidth, kPreferredHeight);
}

void ShellWindowDelegate::OnWindowCreated(CefRefPtr<CefWindow> window) {
  // Maximised whatever the requested state: the shell fills the screen.
  window->Maximize();
  if (hosted_view_)
    window->AddChildView(hosted_view_);
  if (show_state_ == CEF_SHOW_STATE_HIDDEN)
    return;
  window->Show();
  if (show_state_ == CEF_SHOW_STATE_MINIMIZED)
    return;
  // Showing may restore the window's size, so maximise once more.
  window->Maximize();
  if (hosted_view_)
    hosted_view_->RequestFocus();
}

void ShellWindowDelegate::OnWindowDestroyed(CefRefPtr<CefWindow> window) {
  hosted_view_ = nullptr;
}

cef_show_state_t ShellWindowDelegate::GetInitialShowState(
    CefRefPtr<CefWindow> window) {
  return show_state_;
}

// The strict profile's window is the one maximised window for as long as
// the shell runs: minimised, it would show the desktop and its menus; made
// smaller, whatever lies beside it. The window manager's close stays.
bool ShellWindowDelegate::CanMaximize(CefRefPtr<CefWindow> window) {
  return !strict_lockdown_;
}

bool ShellWindowDelegate::CanMinimize(CefRefPtr<CefWindow> window) {
  return !strict_lockdown_;
}

bool ShellWindowDelegate::CanClose(CefRefPtr<CefWindow> window) {
  // The window may close only once its browser has closed; the first request
  // starts the browser's close and keeps the window open meanwhile.
  CefRefPtr<CefBrowser> browser =
      hosted_view_ ? hosted_view_->GetBrowser() : nullptr;
  if (browser)
    return browser->GetHost()->TryCloseBrowser();
  return true;
}

bool ShellWindowDelegate::OnKeyEvent(CefRefPtr<CefWindow> window,
                                     const CefKeyEvent& event) {
  // Nothing the page left unhandled may reach the window's own accelerators.
  return true;
}

cef_runtime_style_t ShellWindowDelegate::GetWindowRuntimeStyle() {
  return style_;
}
