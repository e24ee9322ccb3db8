/*
 * Implements a browser view whose browser arrives later than the view itself. AttachTo posts
 * CreateBrowser, which builds the browser from the stored parameters, links it to the view and
 * window by id, and passes it to StartBrowser. Until that task has run, and again after
 * ReleaseBrowser, GetBrowser returns null. Bounds, focus and drawn state are not kept here but
 * read from the record of the window the view is in, so they fall back to empty or false without
 * one.
 */
#include "runtime/sim/browser_view_impl.h"

#include <string>
#include <utility>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/browser_lifetime.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/process_context.h"
#include "runtime/sim/registry.h"
#include "runtime/sim/task_loop.h"
#include "runtime/sim/window_impl.h"

// static
CefRefPtr<CefBrowserView> CefBrowserView::CreateBrowserView(
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info,
    CefRefPtr<CefRequestContext> request_context,
    CefRefPtr<CefBrowserViewDelegate> delegate) {
  sim::EventLog::Get().Add("CreateBrowserView " + url.ToString());
  // The attempt is logged first, so a call made before initialization still appears in the log
  // although it yields no view.
  if (!sim::ProcessContext::Get().IsInitialized())
    return nullptr;
  sim::BrowserViewImpl::Params params;
  params.client = std::move(client);
  params.url = url.ToString();
  params.settings = settings;
  return new sim::BrowserViewImpl(std::move(params), std::move(delegate));
}

// static
CefRefPtr<CefBrowserView> CefBrowserView::GetForBrowser(
    CefRefPtr<CefBrowser> browser) {
  // The cast gives null for a null browser as well as for one of another class, and both end in a
  // null view.
  auto* impl = dynamic_cast<sim::BrowserImpl*>(browser.get());
  return impl ? impl->view() : nullptr;
}

namespace sim {

// Members are initialized in declaration order, so delegate_ is already set when runtime_style_
// asks it. The `delegate` parameter has been moved from by then and must not be used for that.
BrowserViewImpl::BrowserViewImpl(Params params,
                                 CefRefPtr<CefBrowserViewDelegate> delegate)
    : id_(Registry::Get().NewViewId()),
      params_(std::move(params)),
      delegate_(std::move(delegate)),
      runtime_style_(delegate_ ? delegate_->GetBrowserRuntimeStyle()
                               : CEF_RUNTIME_STYLE_DEFAULT) {
  EventLog::Get().Add("view " + std::to_string(id_) +
                      " GetBrowserRuntimeStyle -> " +
                      std::to_string(runtime_style_));
  // The log keeps the delegate's own answer; only afterwards does the default turn into the Chrome
  // style, so GetRuntimeStyle does not report the default.
  if (runtime_style_ == CEF_RUNTIME_STYLE_DEFAULT)
    runtime_style_ = CEF_RUNTIME_STYLE_CHROME;
}

BrowserViewImpl::~BrowserViewImpl() = default;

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
  if (!window_)
    return CefRect();
  // The view fills its window, in the window's own coordinates: a window of 800 by 600 at (50, 40)
  // gives (0, 0, 800, 600).
  const CefRect& bounds = window_->record().bounds;
  return CefRect(0, 0, bounds.width, bounds.height);
}

CefSize BrowserViewImpl::GetPreferredSize() {
  return delegate_ ? delegate_->GetPreferredSize(this) : CefSize();
}

bool BrowserViewImpl::IsVisible() {
  return true;
}

bool BrowserViewImpl::IsDrawn() {
  return window_ && window_->record().shown;
}

bool BrowserViewImpl::HasFocus() {
  return window_ && window_->record().focused_view_id == id_;
}

void BrowserViewImpl::RequestFocus() {
  if (window_)
    window_->FocusView(this);
}

CefRefPtr<CefBrowser> BrowserViewImpl::GetBrowser() {
  return browser_.get();
}

cef_runtime_style_t BrowserViewImpl::GetRuntimeStyle() {
  return runtime_style_;
}

// Moving the view to another window only updates the window id of an existing browser. The flag
// keeps a second attach from posting a second creation while the first is still queued.
void BrowserViewImpl::AttachTo(WindowImpl* window) {
  window_ = window;
  if (browser_)
    browser_->record().window_id = window->id();
  if (browser_requested_)
    return;
  browser_requested_ = true;
  // The task owns a reference, so the view survives until it runs even if its window lets go of
  // it.
  CefRefPtr<BrowserViewImpl> self(this);
  TaskLoop::Get().PostUi([self] { self->CreateBrowser(); });
}

void BrowserViewImpl::DetachFromWindow() {
  window_ = nullptr;
}

// Leaves browser_requested_ set, so putting the view into a window again does not make a new
// browser after the old one closed.
void BrowserViewImpl::ReleaseBrowser() {
  browser_ = nullptr;
}

void BrowserViewImpl::Detach() {
  window_ = nullptr;
  // The references move into locals, so the members are already null when the last release runs
  // client destructors that might call back into this view.
  CefRefPtr<CefBrowserViewDelegate> delegate;
  delegate.swap(delegate_);
  CefRefPtr<CefClient> client;
  client.swap(params_.client);
  browser_ = nullptr;
}

void BrowserViewImpl::CreateBrowser() {
  if (!window_) {
    // Taken out of its window before the browser came: the next window
    // it goes into makes it.
    browser_requested_ = false;
    return;
  }
  BrowserImpl::Params params;
  params.client = params_.client;
  params.url = params_.url;
  params.settings = params_.settings;
  params.runtime_style = runtime_style_;
  params.view = this;
  params.is_popup = params_.is_popup;
  params.is_devtools = params_.is_devtools;
  params.opener_id = params_.opener_id;
  // Stored before StartBrowser, because the creation callbacks may ask the view for its browser.
  browser_ = BrowserImpl::Create(std::move(params));
  browser_->record().view_id = id_;
  browser_->record().window_id = window_->id();
  // A callback inside StartBrowser may destroy the browser, which clears browser_ through
  // ReleaseBrowser; this local reference outlasts that.
  CefRefPtr<BrowserImpl> browser = browser_;
  StartBrowser(browser.get());
}

}  // namespace sim
