/*
 * Pairs a web view widget, which exists from construction, with a browser that comes later.
 * AttachTo records the window and posts CreateBrowser, which builds the browser from the client,
 * address, settings and style kept since construction, then starts it. ReleaseBrowser drops
 * browser and client again, while the widget lives as long as the view.
 */
#include "runtime/webkit/browser_view_impl.h"

#include <utility>

#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/engine.h"
#include "runtime/webkit/ui_thread.h"
#include "runtime/webkit/web_runtime.h"
#include "runtime/webkit/window_impl.h"

// static
CefRefPtr<CefBrowserView> CefBrowserView::CreateBrowserView(
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info,
    CefRefPtr<CefRequestContext> request_context,
    CefRefPtr<CefBrowserViewDelegate> delegate) {
  if (!wk::Engine::Get().initialized() || !wk::OnUiThread())
    return nullptr;
  return new wk::BrowserViewImpl(std::move(client), url.ToString(), settings,
                                 std::move(delegate));
}

// static
CefRefPtr<CefBrowserView> CefBrowserView::GetForBrowser(
    CefRefPtr<CefBrowser> browser) {
  // A null browser, or one of another class, fails the cast and gives null.
  auto* impl = dynamic_cast<wk::BrowserImpl*>(browser.get());
  return impl ? impl->view() : nullptr;
}

namespace wk {

// Members initialise in declaration order, so the style is asked of `delegate_`, already filled,
// and not of the moved-from parameter. Sinking the reference makes a new widget's floating
// reference the view's own.
BrowserViewImpl::BrowserViewImpl(CefRefPtr<CefClient> client,
                                 std::string url,
                                 const CefBrowserSettings& settings,
                                 CefRefPtr<CefBrowserViewDelegate> delegate,
                                 WebKitWebView* popup_web_view)
    : client_(std::move(client)),
      url_(std::move(url)),
      settings_(settings),
      delegate_(std::move(delegate)),
      runtime_style_(delegate_ ? delegate_->GetBrowserRuntimeStyle()
                               : CEF_RUNTIME_STYLE_DEFAULT),
      web_view_(WEBKIT_WEB_VIEW(g_object_ref_sink(
          popup_web_view ? popup_web_view
                         : WebRuntime::Get().CreateWebView(settings)))),
      is_popup_(popup_web_view != nullptr) {
  // From here on the style is never DEFAULT, neither for GetRuntimeStyle nor for the browser.
  if (runtime_style_ == CEF_RUNTIME_STYLE_DEFAULT)
    runtime_style_ = CEF_RUNTIME_STYLE_CHROME;
  gtk_widget_set_hexpand(widget(), TRUE);
  gtk_widget_set_vexpand(widget(), TRUE);
}

BrowserViewImpl::~BrowserViewImpl() {
  // The last reference to the view may go on another thread, but GTK widgets belong to the UI
  // thread.
  UnrefOnUiThread(web_view_);
}

CefRefPtr<CefBrowserView> BrowserViewImpl::AsBrowserView() {
  return this;
}

CefRefPtr<CefPanel> BrowserViewImpl::AsPanel() {
  return nullptr;
}

bool BrowserViewImpl::IsValid() {
  return true;
}

bool BrowserViewImpl::IsAttached() {
  return window_ != nullptr;
}

CefRefPtr<CefViewDelegate> BrowserViewImpl::GetDelegate() {
  return delegate_.get();
}

CefRefPtr<CefWindow> BrowserViewImpl::GetWindow() {
  return window_;
}

CefRefPtr<CefView> BrowserViewImpl::GetParentView() {
  return window_;
}

CefRect BrowserViewImpl::GetBounds() {
  return CefRect(0, 0, gtk_widget_get_width(widget()),
                 gtk_widget_get_height(widget()));
}

CefSize BrowserViewImpl::GetPreferredSize() {
  return delegate_ ? delegate_->GetPreferredSize(this) : CefSize();
}

bool BrowserViewImpl::IsVisible() {
  return gtk_widget_get_visible(widget());
}

bool BrowserViewImpl::IsDrawn() {
  return gtk_widget_get_mapped(widget());
}

bool BrowserViewImpl::HasFocus() {
  return gtk_widget_is_focus(widget());
}

void BrowserViewImpl::RequestFocus() {
  // Before the browser exists the widget takes the focus itself; with neither browser nor window
  // the request is dropped.
  if (browser_)
    browser_->SetFocus(true);
  else if (window_)
    gtk_widget_grab_focus(widget());
}

CefRefPtr<CefBrowser> BrowserViewImpl::GetBrowser() {
  return browser_.get();
}

cef_runtime_style_t BrowserViewImpl::GetRuntimeStyle() {
  return runtime_style_;
}

void BrowserViewImpl::AttachTo(WindowImpl* window) {
  window_ = window;
  // The flag stays set after the browser closes, so attaching again makes no second one. Attach,
  // detach and attach before the task runs still posts one task, which finds the newer window.
  if (browser_requested_)
    return;
  browser_requested_ = true;
  // The task's own reference keeps the view alive until it has run.
  CefRefPtr<BrowserViewImpl> self(this);
  PostUiTask([self] { self->CreateBrowser(); });
}

void BrowserViewImpl::ReleaseBrowser() {
  browser_ = nullptr;
  // The browser's client goes with it, as in the runtime.
  client_ = nullptr;
}

void BrowserViewImpl::CreateBrowser() {
  if (!window_) {
    // Taken out of its window before the browser came: the next window it
    // goes into makes it.
    browser_requested_ = false;
    return;
  }
  BrowserImpl::Params params;
  params.client = client_;
  params.url = url_;
  params.settings = settings_;
  params.runtime_style = runtime_style_;
  params.web_view = web_view_;
  params.view = this;
  params.is_popup = is_popup_;
  browser_ = new BrowserImpl(std::move(params));
  // A local reference keeps the browser alive through Start, even if ReleaseBrowser clears
  // `browser_` meanwhile.
  CefRefPtr<BrowserImpl> browser = browser_;
  browser->Start();
}

}  // namespace wk
