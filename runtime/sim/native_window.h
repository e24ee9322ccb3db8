// Browsers with a native top-level window of their own, as
// CefBrowserHost::CreateBrowser makes them. UI thread only.

#ifndef TESSERA_RUNTIME_SIM_NATIVE_WINDOW_H_
#define TESSERA_RUNTIME_SIM_NATIVE_WINDOW_H_

#include "include/internal/cef_win.h"
#include "runtime/core/browser.h"

namespace sim {

// Makes the window and its browser, then starts the browser.
void CreateNativeBrowser(const CefWindowInfo& window_info,
                         core::BrowserParams params);
// The user clicked the window's close button.
void CloseNativeWindow(int window_id);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_NATIVE_WINDOW_H_
