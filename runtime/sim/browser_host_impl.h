// The window side of a sim browser. Each GetHost call hands out a host of
// its own; every host leads to the one browser.

#ifndef TESSERA_RUNTIME_SIM_BROWSER_HOST_IMPL_H_
#define TESSERA_RUNTIME_SIM_BROWSER_HOST_IMPL_H_

#include "cef_browser.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class BrowserImpl;

class BrowserHostImpl : public CefBrowserHost,
                        public Tracked<ObjectKind::kBrowserHost> {
 public:
  explicit BrowserHostImpl(CefRefPtr<BrowserImpl> browser);
  BrowserHostImpl(const BrowserHostImpl&) = delete;
  BrowserHostImpl& operator=(const BrowserHostImpl&) = delete;

  // CefBrowserHost (UI thread):
  CefRefPtr<CefBrowser> GetBrowser() override;
  void CloseBrowser(bool force_close) override;
  bool TryCloseBrowser() override;
  void SetFocus(bool focus) override;
  CefWindowHandle GetWindowHandle() override;
  CefWindowHandle GetOpenerWindowHandle() override;
  bool HasView() override;
  CefRefPtr<CefClient> GetClient() override;
  CefRefPtr<CefRequestContext> GetRequestContext() override;
  cef_runtime_style_t GetRuntimeStyle() override;

 private:
  ~BrowserHostImpl() override = default;

  const CefRefPtr<BrowserImpl> browser_;

  IMPLEMENT_REFCOUNTING(BrowserHostImpl);
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_BROWSER_HOST_IMPL_H_
