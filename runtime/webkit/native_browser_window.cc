/*
 * Fills the top-level window from the caller's window info and puts the web view in it before any
 * showing, so that it first appears with its content.
 */
#include "runtime/webkit/native_browser_window.h"

namespace {

// The size a window gets when the caller leaves it to the system.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

// Applied to each dimension by itself: a width of 1024 with a height of 0 gives 1024 by 600.
int SizeOrDefault(int size, int fallback) {
  return size == CW_USEDEFAULT || size <= 0 ? fallback : size;
}

}  // namespace

namespace wk {

NativeBrowserWindow::NativeBrowserWindow(const CefWindowInfo& window_info,
                                         WebKitWebView* web_view) {
  GtkWindow* window = top_level_.gtk_window();
  gtk_window_set_title(window, window_info.window_name.ToString().c_str());
  gtk_window_set_default_size(
      window, SizeOrDefault(window_info.bounds.width, kDefaultWidth),
      SizeOrDefault(window_info.bounds.height, kDefaultHeight));
  gtk_window_set_child(window, GTK_WIDGET(web_view));
  if (window_info.style & WS_VISIBLE)
    gtk_window_present(window);
}

}  // namespace wk
