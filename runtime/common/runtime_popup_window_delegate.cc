/*
 * Shows a popup's browser view in a window and lets the browser decide when that window may close.
 */
#include "runtime/common/runtime_popup_window_delegate.h"

#include <utility>

namespace cef_runtime {

RuntimePopupWindowDelegate::RuntimePopupWindowDelegate(
    CefRefPtr<CefBrowserView> view)
    : view_(std::move(view)) {}

void RuntimePopupWindowDelegate::OnWindowCreated(CefRefPtr<CefWindow> window) {
  window->AddChildView(view_);
  window->Show();
  view_->RequestFocus();
}

void RuntimePopupWindowDelegate::OnWindowDestroyed(
    CefRefPtr<CefWindow> window) {
  view_ = nullptr;
}

// With core::Browser, the first ask starts the close and gets false; true comes once the close is
// allowed.
bool RuntimePopupWindowDelegate::CanClose(CefRefPtr<CefWindow> window) {
  CefRefPtr<CefBrowser> browser = view_ ? view_->GetBrowser() : nullptr;
  return !browser || browser->GetHost()->TryCloseBrowser();
}

}  // namespace cef_runtime
