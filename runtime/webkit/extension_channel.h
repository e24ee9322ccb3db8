// The UI process's side of the web-process extension: where it is found,
// and the header entries it adds to every request of every web process.

#ifndef TESSERA_RUNTIME_WEBKIT_EXTENSION_CHANNEL_H_
#define TESSERA_RUNTIME_WEBKIT_EXTENSION_CHANNEL_H_

#include <string>

#include <webkit/webkit.h>

#include "runtime/webkit/header_values.h"

namespace wk {

// The extension's folder: "extensions" next to this runtime library.
std::string ExtensionDirectory();

// UI thread only.
class ExtensionChannel {
 public:
  static ExtensionChannel& Get();

  // Points `context` at the extension; before its first web process.
  void Attach(WebKitWebContext* context);
  void Detach();

  // Makes `entries` the set that requests carry from now on. Returns false
  // when it was the set already. A web process applies the new set before
  // any request that its page starts after this page's next policy reply.
  bool SetRequestHeaders(const HeaderEntries& entries);

  // The main-frame load of `url` that `web_view` is about to start is a
  // frame's navigation: its request carries `fetch_site` as its
  // Sec-Fetch-Site. Only the page's current web process learns of it; a
  // load that WebKit moves to a new process goes without.
  void AnnounceInitiatedNavigation(WebKitWebView* web_view,
                                   const std::string& url,
                                   const std::string& fetch_site);

 private:
  ExtensionChannel() = default;

  static void OnInitializeExtensions(WebKitWebContext* context, gpointer self);

  WebKitWebContext* context_ = nullptr;
  std::string directory_;
  HeaderEntries entries_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_EXTENSION_CHANNEL_H_
