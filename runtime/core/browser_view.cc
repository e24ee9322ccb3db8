/*
 * Hosts a browser inside a Views window and decides when that browser comes to exist.
 * CreateBrowserView only builds the view and its native part; SetWindow posts the task that runs
 * CreateBrowser, which hands the stored parameters to the engine and starts the result. From then
 * on view and browser refer to each other, until ReleaseBrowser or Detach drops the view's side.
 * Placement and focus answers depend on window_, which is null while the view is in no window.
 */
#include "runtime/core/browser_view.h"

#include <utility>

#include "runtime/core/browser.h"
#include "runtime/core/process.h"
#include "runtime/core/window.h"

// static
CefRefPtr<CefBrowserView> CefBrowserView::CreateBrowserView(
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info,
    CefRefPtr<CefRequestContext> request_context,
    CefRefPtr<CefBrowserViewDelegate> delegate) {
  core::EngineHooks& engine = core::EngineHooks::Get();
  engine.Trace("CreateBrowserView " + url.ToString());
  if (!core::Process::Get().IsInitialized() || !engine.OnUiThread())
    return nullptr;
  // The popup, devtools and opener fields keep their defaults, so a view made through this entry
  // is an ordinary one with no page opened beforehand.
  core::BrowserView::Params params;
  params.client = std::move(client);
  params.url = url.ToString();
  params.settings = settings;
  return new core::BrowserView(std::move(params), std::move(delegate));
}

// static
CefRefPtr<CefBrowserView> CefBrowserView::GetForBrowser(
    CefRefPtr<CefBrowser> browser) {
  // The cast yields null for a null browser as well as for one of another class; a browser in a
  // native window has no view, so it gives null too.
  auto* impl = dynamic_cast<core::Browser*>(browser.get());
  return impl ? impl->view() : nullptr;
}

namespace core {

// The initializers read params_ and delegate_, not the arguments, which are already moved from.
// That works because both fields are declared before runtime_style_ and native_; keep that order.
BrowserView::BrowserView(Params params,
                         CefRefPtr<CefBrowserViewDelegate> delegate)
    : params_(std::move(params)),
      delegate_(std::move(delegate)),
      runtime_style_(delegate_ ? delegate_->GetBrowserRuntimeStyle()
                               : CEF_RUNTIME_STYLE_DEFAULT),
      native_(EngineHooks::Get().CreateNativeView(params_.settings,
                                                  params_.popup_page)) {
  // Traced before the default is resolved, so the trace shows the delegate's own answer while
  // GetRuntimeStyle reports Chrome. id() reads native_, which must exist by now.
  EngineHooks::Get().Trace("view " + std::to_string(id()) +
                           " GetBrowserRuntimeStyle -> " +
                           std::to_string(runtime_style_));
  if (runtime_style_ == CEF_RUNTIME_STYLE_DEFAULT)
    runtime_style_ = CEF_RUNTIME_STYLE_CHROME;
}

BrowserView::~BrowserView() = default;

CefRefPtr<CefBrowserView> BrowserView::AsBrowserView() {
  return this;
}

CefRefPtr<CefPanel> BrowserView::AsPanel() {
  return nullptr;
}

bool BrowserView::IsValid() {
  return true;
}

bool BrowserView::IsAttached() {
  return window_ != nullptr;
}

CefRefPtr<CefViewDelegate> BrowserView::GetDelegate() {
  return delegate_.get();
}

CefRefPtr<CefWindow> BrowserView::GetWindow() {
  return window_;
}

CefRefPtr<CefView> BrowserView::GetParentView() {
  return window_;
}

CefRect BrowserView::GetBounds() {
  return window_ ? native_->GetBounds() : CefRect();
}

CefSize BrowserView::GetPreferredSize() {
  return delegate_ ? delegate_->GetPreferredSize(this) : CefSize();
}

bool BrowserView::IsVisible() {
  return native_->IsVisible();
}

bool BrowserView::IsDrawn() {
  return window_ && native_->IsDrawn();
}

bool BrowserView::HasFocus() {
  return window_ && native_->HasFocus();
}

void BrowserView::RequestFocus() {
  if (!window_)
    return;
  // GiveFocus can run client code that lets go of this view; the reference keeps the fields
  // readable afterwards.
  CefRefPtr<BrowserView> keep(this);
  // The client may refuse the focus; only then does it stay where it is.
  if (browser_) {
    browser_->GiveFocus(/*grab=*/true);
    // Everything is checked again because the client may have closed the browser or removed the
    // view while it was asked.
    if (!browser_ || !browser_->has_focus() || !window_)
      return;
  }
  // Also reached when there is no browser yet: the window then focuses the view without asking a
  // client.
  window_->FocusView(this);
}

CefRefPtr<CefBrowser> BrowserView::GetBrowser() {
  return browser_.get();
}

cef_runtime_style_t BrowserView::GetRuntimeStyle() {
  return runtime_style_;
}

// One request serves several moves. If the view enters window A, leaves it and enters B before the
// task runs, the flag is still set, no second task is posted, and the browser is created in B.
void BrowserView::SetWindow(Window* window) {
  window_ = window;
  if (!window_ || browser_requested_)
    return;
  browser_requested_ = true;
  CefRefPtr<BrowserView> self(this);
  EngineHooks::Get().PostUiTask([self] { self->CreateBrowser(); });
}

// browser_requested_ stays set, so a view whose browser has closed does not create another one in
// its next window.
void BrowserView::ReleaseBrowser() {
  browser_ = nullptr;
  // The browser's client goes with it.
  params_.client = nullptr;
}

void BrowserView::Detach() {
  window_ = nullptr;
  CefRefPtr<CefBrowserViewDelegate> delegate;
  // The swap empties delegate_ first; the delegate's reference is dropped only at the end of the
  // function, after the browser and client have gone.
  delegate.swap(delegate_);
  ReleaseBrowser();
}

void BrowserView::CreateBrowser() {
  if (!window_) {
    // Taken out of its window before the browser came: the next window it
    // goes into makes it.
    browser_requested_ = false;
    return;
  }
  BrowserParams params;
  params.client = params_.client;
  params.url = params_.url;
  params.settings = params_.settings;
  params.runtime_style = runtime_style_;
  params.view = this;
  params.is_popup = params_.is_popup;
  params.is_devtools = params_.is_devtools;
  params.opener_id = params_.opener_id;
  browser_ = EngineHooks::Get().CreateBrowser(std::move(params));
  // browser_ is set before Start so that callbacks during the start find it through GetBrowser.
  // The local reference keeps the browser alive should one of them lead to ReleaseBrowser.
  CefRefPtr<Browser> browser = browser_;
  browser->Start();
}

}  // namespace core
