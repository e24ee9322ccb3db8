// Browsers with a native top-level window of their own, as
// CefBrowserHost::CreateBrowser makes them. UI thread only.

#ifndef TESSERA_RUNTIME_SIM_NATIVE_WINDOW_H_
#define TESSERA_RUNTIME_SIM_NATIVE_WINDOW_H_

#include <string>

#include "cef_client.h"
#include "internal/cef_win.h"

namespace sim {

struct NativeBrowserParams {
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client;
  std::string url;
  CefBrowserSettings settings;
  bool is_popup = false;
  bool is_devtools = false;
  int opener_id = 0;
};

// Makes the window and its browser, then starts the browser.
void CreateNativeBrowser(const NativeBrowserParams& params);
// The user clicked the window's close button: the first click starts the
// browser's close; once DoClose has let it go, the window and the browser
// are destroyed.
void CloseNativeWindow(int window_id);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_NATIVE_WINDOW_H_
