/*
 * Holds a counted reference to each added browser until Remove drops it, so being listed keeps a
 * browser alive.
 */
#include "runtime/webkit/browser_registry.h"

#include <algorithm>

#include "runtime/webkit/browser_impl.h"

namespace wk {

BrowserRegistry& BrowserRegistry::Get() {
  static BrowserRegistry* const registry = new BrowserRegistry();
  return *registry;
}

void BrowserRegistry::Add(BrowserImpl* browser) {
  browsers_.push_back(browser);
}

void BrowserRegistry::Remove(BrowserImpl* browser) {
  std::erase_if(browsers_, [browser](const auto& entry) {
    return entry.get() == browser;
  });
}

std::vector<CefRefPtr<BrowserImpl>> BrowserRegistry::Browsers() const {
  return browsers_;
}

void BrowserRegistry::ForEachWebView(
    const std::function<void(WebKitWebView*)>& visit) const {
  // This walks the live list, so `visit` must not lead to Add or Remove; Browsers() returns a copy
  // that outlasts such changes.
  for (const auto& browser : browsers_) {
    if (WebKitWebView* web_view = browser->web_view())
      visit(web_view);
  }
}

}  // namespace wk
