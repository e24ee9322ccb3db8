// A Views browser view of the sim engine. Its browser is created by a task
// posted when the view is first added to a window.

#ifndef TESSERA_RUNTIME_SIM_BROWSER_VIEW_IMPL_H_
#define TESSERA_RUNTIME_SIM_BROWSER_VIEW_IMPL_H_

#include <string>

#include "runtime/sim/live_objects.h"
#include "views/cef_browser_view.h"

namespace sim {

class BrowserImpl;
class WindowImpl;

class BrowserViewImpl : public CefBrowserView,
                        public Tracked<ObjectKind::kBrowserView> {
 public:
  // What the browser will be made of.
  struct Params {
    CefRefPtr<CefClient> client;
    std::string url;
    CefBrowserSettings settings;
    bool is_popup = false;
    bool is_devtools = false;
    int opener_id = 0;
  };

  // Asks the delegate for the browser's runtime style.
  BrowserViewImpl(Params params, CefRefPtr<CefBrowserViewDelegate> delegate);
  BrowserViewImpl(const BrowserViewImpl&) = delete;
  BrowserViewImpl& operator=(const BrowserViewImpl&) = delete;

  // CefView (UI thread):
  CefRefPtr<CefBrowserView> AsBrowserView() override;
  CefRefPtr<CefPanel> AsPanel() override;
  bool IsValid() override;
  bool IsAttached() override;
  CefRefPtr<CefViewDelegate> GetDelegate() override;
  CefRefPtr<CefWindow> GetWindow() override;
  CefRefPtr<CefView> GetParentView() override;
  CefRect GetBounds() override;
  CefSize GetPreferredSize() override;
  bool IsVisible() override;
  bool IsDrawn() override;
  bool HasFocus() override;
  void RequestFocus() override;

  // CefBrowserView:
  CefRefPtr<CefBrowser> GetBrowser() override;
  cef_runtime_style_t GetRuntimeStyle() override;

  int id() const { return id_; }
  WindowImpl* window() const { return window_; }
  BrowserImpl* browser() const { return browser_.get(); }
  CefRefPtr<CefBrowserViewDelegate> browser_view_delegate() const {
    return delegate_;
  }

  // The view went into `window`; the first time, its browser's creation is
  // posted.
  void AttachTo(WindowImpl* window);
  void DetachFromWindow();
  // The browser has closed.
  void ReleaseBrowser();
  // Drops the delegate, client and browser when the runtime shuts down.
  void Detach();

 private:
  ~BrowserViewImpl() override;

  void CreateBrowser();

  const int id_;
  Params params_;
  CefRefPtr<CefBrowserViewDelegate> delegate_;
  cef_runtime_style_t runtime_style_;
  WindowImpl* window_ = nullptr;
  bool browser_requested_ = false;
  CefRefPtr<BrowserImpl> browser_;

  IMPLEMENT_REFCOUNTING(BrowserViewImpl);
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_BROWSER_VIEW_IMPL_H_
