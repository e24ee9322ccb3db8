// The native window of a browser created with CefBrowserHost::CreateBrowser:
// a top-level window of its own that holds the browser's web view.

#ifndef TESSERA_RUNTIME_WEBKIT_NATIVE_BROWSER_WINDOW_H_
#define TESSERA_RUNTIME_WEBKIT_NATIVE_BROWSER_WINDOW_H_

#include <webkit/webkit.h>

#include "include/internal/cef_win.h"
#include "runtime/webkit/top_level_window.h"

namespace wk {

class NativeBrowserWindow {
 public:
  // Sized and titled from `window_info`; shown when its style says so.
  NativeBrowserWindow(const CefWindowInfo& window_info,
                      WebKitWebView* web_view);
  NativeBrowserWindow(const NativeBrowserWindow&) = delete;
  NativeBrowserWindow& operator=(const NativeBrowserWindow&) = delete;

  TopLevelWindow& top_level() { return top_level_; }
  void Destroy() { top_level_.Destroy(); }

 private:
  TopLevelWindow top_level_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_NATIVE_BROWSER_WINDOW_H_
