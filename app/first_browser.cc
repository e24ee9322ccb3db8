/*
 * Turns the start-up options and the shell's settings into one browser creation request. Both
 * routes, native window and Views window, share the same handler, address and runtime style. Only
 * the Views route reads "initial-show-state"; the native one relies on its window style flags
 * instead.
 */
#include "app/first_browser.h"

#include <string>

#include "handler/simple_handler.h"
#include "include/cef_browser.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "views/shell_browser_view_delegate.h"
#include "views/shell_window_delegate.h"

namespace {

// The match is exact and case-sensitive: "Maximized", like an absent switch, gives the normal
// state.
cef_show_state_t ShowStateFromSwitchValue(const std::string& value) {
  if (value == "minimized")
    return CEF_SHOW_STATE_MINIMIZED;
  if (value == "maximized")
    return CEF_SHOW_STATE_MAXIMIZED;
  return CEF_SHOW_STATE_NORMAL;
}

void CreateNativeBrowser(CefRefPtr<SimpleHandler> handler,
                         const std::string& url,
                         const CefBrowserSettings& browser_settings,
                         cef_runtime_style_t runtime_style) {
  CefWindowInfo window_info;
  // WS_VISIBLE shows the window as soon as it is created; nothing here shows it later.
  window_info.style =
      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  window_info.bounds =
      CefRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  window_info.parent_window = nullptr;
  window_info.window_name = "mossgardenharbor";
  window_info.runtime_style = runtime_style;
  CefBrowserHost::CreateBrowser(window_info, handler, url, browser_settings,
                                nullptr, nullptr);
}

}  // namespace

void OpenFirstBrowser(CefRefPtr<CefCommandLine> options,
                      const ShellSettings& settings) {
  // One switch sets both the handler's flag and the runtime style, so the two cannot disagree.
  const bool is_alloy_style = options->HasSwitch("use-alloy-style");
  const cef_runtime_style_t runtime_style =
      is_alloy_style ? CEF_RUNTIME_STYLE_ALLOY : CEF_RUNTIME_STYLE_DEFAULT;

  CefRefPtr<SimpleHandler> handler(new SimpleHandler(is_alloy_style, settings));
  const CefBrowserSettings browser_settings;

  // An absent "url" switch and one without a value both read as empty, and either falls back to
  // the start address.
  std::string url = options->GetSwitchValue("url").ToString();
  if (url.empty())
    url = settings.start_address;

  // The early return keeps a second, Views window from opening. BuildStartupOptions sets neither
  // "use-native" nor "url", so its options lead to a maximized Views window at the start address.
  if (options->HasSwitch("use-native")) {
    CreateNativeBrowser(handler, url, browser_settings, runtime_style);
    return;
  }

  // The delegates live on through the references the runtime takes.
  CefRefPtr<CefBrowserView> browser_view = CefBrowserView::CreateBrowserView(
      handler, url, browser_settings, nullptr, nullptr,
      new ShellBrowserViewDelegate(runtime_style, settings));

  const cef_show_state_t initial_show_state = ShowStateFromSwitchValue(
      options->GetSwitchValue("initial-show-state").ToString());

  CefWindow::CreateTopLevelWindow(new ShellWindowDelegate(
      browser_view, runtime_style, initial_show_state, settings));
}
