// The open browsers of the process, from their creation to their close.
// UI thread only.

#ifndef TESSERA_RUNTIME_WEBKIT_BROWSER_REGISTRY_H_
#define TESSERA_RUNTIME_WEBKIT_BROWSER_REGISTRY_H_

#include <functional>
#include <vector>

#include <webkit/webkit.h>

#include "include/cef_base.h"

namespace wk {

class BrowserImpl;

class BrowserRegistry {
 public:
  static BrowserRegistry& Get();

  int NextId() { return ++last_id_; }
  void Add(BrowserImpl* browser);
  void Remove(BrowserImpl* browser);
  std::vector<CefRefPtr<BrowserImpl>> Browsers() const;
  void ForEachWebView(const std::function<void(WebKitWebView*)>& visit) const;

 private:
  BrowserRegistry() = default;

  int last_id_ = 0;
  std::vector<CefRefPtr<BrowserImpl>> browsers_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_BROWSER_REGISTRY_H_
