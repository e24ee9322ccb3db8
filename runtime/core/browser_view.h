// A Views browser view. Its browser is created by a task posted when the
// view first goes into a window; a view taken out before that task ran gets
// its browser in the next window it goes into. The view keeps its client
// until the browser has closed, and no longer.

#ifndef TESSERA_RUNTIME_CORE_BROWSER_VIEW_H_
#define TESSERA_RUNTIME_CORE_BROWSER_VIEW_H_

#include <memory>
#include <string>

#include "include/views/cef_browser_view.h"
#include "runtime/core/engine_hooks.h"

namespace core {

class Browser;
class Window;

class BrowserView : public CefBrowserView {
 public:
  // What the browser will be made of.
  struct Params {
    CefRefPtr<CefClient> client;
    std::string url;
    CefBrowserSettings settings;
    bool is_popup = false;
    bool is_devtools = false;
    int opener_id = 0;
    // The page the engine already opened for a popup, or null.
    void* popup_page = nullptr;
  };

  // Asks the delegate for the browser's runtime style.
  BrowserView(Params params, CefRefPtr<CefBrowserViewDelegate> delegate);
  BrowserView(const BrowserView&) = delete;
  BrowserView& operator=(const BrowserView&) = delete;

  // CefView:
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

  int id() const { return native_->id(); }
  NativeView& native() { return *native_; }
  Window* window() const { return window_; }
  Browser* browser() const { return browser_.get(); }
  CefRefPtr<CefBrowserViewDelegate> browser_view_delegate() const {
    return delegate_;
  }

  // The view went into `window`, or out of its window with null; the first
  // time in, its browser's creation is posted.
  void SetWindow(Window* window);
  // The browser has closed: the view lets it and its client go.
  void ReleaseBrowser();
  // Drops the delegate, client and browser without a callback: the test
  // engine's shutdown after its loop has stopped.
  void Detach();

 private:
  ~BrowserView() override;

  void CreateBrowser();

  Params params_;
  CefRefPtr<CefBrowserViewDelegate> delegate_;
  cef_runtime_style_t runtime_style_;
  std::unique_ptr<NativeView> native_;
  Window* window_ = nullptr;
  bool browser_requested_ = false;
  CefRefPtr<Browser> browser_;

  IMPLEMENT_REFCOUNTING(BrowserView);
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_BROWSER_VIEW_H_
