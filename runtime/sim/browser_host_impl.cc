/*
 * Answers the host interface by forwarding to the one browser it holds a reference to. Close
 * requests go to the browser lifetime functions, focus goes through the shared Focus object, and
 * the rest is read from the browser or its record. The host keeps no state of its own, so several
 * hosts of one browser agree.
 */
#include "runtime/sim/browser_host_impl.h"

#include <utility>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/browser_lifetime.h"
#include "runtime/sim/focus.h"
#include "runtime/sim/registry.h"

namespace sim {

BrowserHostImpl::BrowserHostImpl(CefRefPtr<BrowserImpl> browser)
    : browser_(std::move(browser)) {}

CefRefPtr<CefBrowser> BrowserHostImpl::GetBrowser() {
  return browser_.get();
}

void BrowserHostImpl::CloseBrowser(bool force_close) {
  StartBrowserClose(browser_.get());
}

bool BrowserHostImpl::TryCloseBrowser() {
  return TryCloseBrowserNow(browser_.get());
}

void BrowserHostImpl::SetFocus(bool focus) {
  if (focus)
    Focus::Get().Give(browser_.get());
  else
    Focus::Get().Remove(browser_.get());
}

CefWindowHandle BrowserHostImpl::GetWindowHandle() {
  return browser_->WindowHandle();
}

CefWindowHandle BrowserHostImpl::GetOpenerWindowHandle() {
  // The opener is known by id and not held, so a popup does not keep it alive; once the registry
  // no longer finds it, the handle is null.
  BrowserImpl* opener =
      Registry::Get().FindBrowser(browser_->record().opener_id);
  return opener ? opener->WindowHandle() : nullptr;
}

bool BrowserHostImpl::HasView() {
  // View id 0 stands for a browser without a view.
  return browser_->record().view_id != 0;
}

CefRefPtr<CefClient> BrowserHostImpl::GetClient() {
  return browser_->client();
}

CefRefPtr<CefRequestContext> BrowserHostImpl::GetRequestContext() {
  // Every browser uses the global context, which null stands for.
  return nullptr;
}

cef_runtime_style_t BrowserHostImpl::GetRuntimeStyle() {
  return browser_->runtime_style();
}

}  // namespace sim
