// A Views browser view: the WebKitWebView widget of a browser that is
// created once the view is in a window.

#ifndef TESSERA_RUNTIME_WEBKIT_BROWSER_VIEW_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_BROWSER_VIEW_IMPL_H_

#include <string>

#include <webkit/webkit.h>

#include "views/cef_browser_view.h"

namespace wk {

class BrowserImpl;
class WindowImpl;

class BrowserViewImpl : public CefBrowserView {
 public:
  // Asks the delegate for the browser's runtime style. The view makes its
  // web view, except for a popup, whose web view WebKit already loads.
  BrowserViewImpl(CefRefPtr<CefClient> client,
                  std::string url,
                  const CefBrowserSettings& settings,
                  CefRefPtr<CefBrowserViewDelegate> delegate,
                  WebKitWebView* popup_web_view = nullptr);
  BrowserViewImpl(const BrowserViewImpl&) = delete;
  BrowserViewImpl& operator=(const BrowserViewImpl&) = delete;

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

  GtkWidget* widget() const { return GTK_WIDGET(web_view_); }
  WindowImpl* window() const { return window_; }
  BrowserImpl* browser() const { return browser_.get(); }
  CefRefPtr<CefBrowserViewDelegate> browser_view_delegate() const {
    return delegate_;
  }

  // The view went into `window`; the first time, its browser's creation is
  // posted.
  void AttachTo(WindowImpl* window);
  void DetachFromWindow() { window_ = nullptr; }
  // The browser has closed.
  void ReleaseBrowser();

 private:
  ~BrowserViewImpl() override;

  void CreateBrowser();

  CefRefPtr<CefClient> client_;
  const std::string url_;
  const CefBrowserSettings settings_;
  CefRefPtr<CefBrowserViewDelegate> delegate_;
  cef_runtime_style_t runtime_style_;
  WebKitWebView* web_view_;
  const bool is_popup_;
  WindowImpl* window_ = nullptr;
  bool browser_requested_ = false;
  CefRefPtr<BrowserImpl> browser_;

  IMPLEMENT_REFCOUNTING(BrowserViewImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_BROWSER_VIEW_IMPL_H_
