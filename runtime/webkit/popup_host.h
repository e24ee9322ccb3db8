// A popup browser that the client let a page open: the web view WebKit loads
// the popup into, and, once WebKit is ready to show it, a browser in a
// window of its own.

#ifndef TESSERA_RUNTIME_WEBKIT_POPUP_HOST_H_
#define TESSERA_RUNTIME_WEBKIT_POPUP_HOST_H_

#include <gtk/gtk.h>

#include "cef_client.h"
#include "internal/cef_win.h"

namespace wk {

class BrowserImpl;

// The popup's web view, for the opener's "create" signal to return. A
// popup of a browser view gets a browser view, which the opener's view
// delegate may place; otherwise, and for a browser with a native window, the
// runtime gives it a window.
GtkWidget* CreatePopupWebView(CefRefPtr<BrowserImpl> opener,
                              CefRefPtr<CefClient> client,
                              const CefBrowserSettings& settings,
                              const CefWindowInfo& window_info);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_POPUP_HOST_H_
