/*
 * Puts each popup's browser view into a new top-level window with the stored style and settings,
 * and gives the runtime that same style for the browser.
 */
#include "views/shell_browser_view_delegate.h"

#include "include/views/cef_window.h"
#include "views/shell_window_delegate.h"

ShellBrowserViewDelegate::ShellBrowserViewDelegate(
    cef_runtime_style_t style,
    const ShellSettings& settings)
    : style_(style), settings_(settings) {}

bool ShellBrowserViewDelegate::OnPopupBrowserViewCreated(
    CefRefPtr<CefBrowserView> browser_view,
    CefRefPtr<CefBrowserView> popup_browser_view,
    bool is_devtools) {
  // The window delegate maximises the popup's window whatever its state.
  CefWindow::CreateTopLevelWindow(new ShellWindowDelegate(
      popup_browser_view, style_, CEF_SHOW_STATE_NORMAL, settings_));
  // Tells the runtime that the popup is placed, so it makes no window itself.
  return true;
}

cef_runtime_style_t ShellBrowserViewDelegate::GetBrowserRuntimeStyle() {
  return style_;
}
