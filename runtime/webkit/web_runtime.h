// WebKit's side of the browser process: one web context and one network
// session that every browser shares, and the settings of each web view.

#ifndef TESSERA_RUNTIME_WEBKIT_WEB_RUNTIME_H_
#define TESSERA_RUNTIME_WEBKIT_WEB_RUNTIME_H_

#include <webkit/webkit.h>

#include "include/internal/cef_types.h"

namespace wk {

// UI thread only.
class WebRuntime {
 public:
  static WebRuntime& Get();

  // The network session is ephemeral: cookies, cache and credentials live in
  // memory only, and downloads are refused. Its requests go through the
  // settings' proxy_server, or straight to their servers.
  void Start(const CefSettings& settings);
  void Stop();

  // A new web view (a floating reference) of the shared context and session.
  WebKitWebView* CreateWebView(const CefBrowserSettings& browser_settings);

  WebKitWebContext* context() const { return context_; }

 private:
  WebRuntime() = default;

  WebKitSettings* CreateSettings(const CefBrowserSettings& browser_settings);
  static void OnDownloadStarted(WebKitNetworkSession* session,
                                WebKitDownload* download,
                                gpointer self);

  WebKitWebContext* context_ = nullptr;
  WebKitNetworkSession* session_ = nullptr;
  // A full User-Agent, or empty for WebKit's own with the product appended.
  std::string user_agent_;
  std::string product_name_;
  std::string product_version_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_WEB_RUNTIME_H_
