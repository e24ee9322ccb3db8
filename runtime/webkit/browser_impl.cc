#include "runtime/webkit/browser_impl.h"

#include <utility>

#include "runtime/webkit/browser_registry.h"
#include "runtime/webkit/browser_view_impl.h"
#include "runtime/webkit/context_menu.h"
#include "runtime/webkit/frame_impl.h"
#include "runtime/webkit/header_echo.h"
#include "runtime/webkit/keyboard_hooks.h"
#include "runtime/webkit/load_observer.h"
#include "runtime/webkit/native_browser_window.h"
#include "runtime/webkit/popup_observer.h"
#include "runtime/webkit/resource_observer.h"
#include "runtime/webkit/top_level_window.h"
#include "runtime/webkit/ui_thread.h"
#include "runtime/webkit/web_process_termination.h"
#include "runtime/webkit/window_impl.h"

namespace wk {

BrowserImpl::BrowserImpl(Params params)
    : id_(BrowserRegistry::Get().NextId()),
      client_(std::move(params.client)),
      settings_(params.settings),
      runtime_style_(params.runtime_style),
      is_popup_(params.is_popup),
      initial_url_(std::move(params.url)),
      web_view_(WEBKIT_WEB_VIEW(g_object_ref(params.web_view))),
      view_(std::move(params.view)),
      native_window_(std::move(params.native_window)) {
  // The native window goes before the browser does (Detach), and with it
  // this callback.
  if (native_window_) {
    native_window_->top_level().set_on_close_request(
        [this] { OnNativeCloseRequest(); });
  }
}

BrowserImpl::~BrowserImpl() {
  // Normally gone with Destroy; the last reference may be the IO thread's.
  UnrefOnUiThread(web_view_);
}

bool BrowserImpl::IsValid() {
  return IsOpen();
}

CefRefPtr<CefBrowserHost> BrowserImpl::GetHost() {
  return this;
}

bool BrowserImpl::IsLoading() {
  return web_view_ && webkit_web_view_is_loading(web_view_);
}

void BrowserImpl::Reload() {
  if (web_view_)
    webkit_web_view_reload(web_view_);
}

void BrowserImpl::StopLoad() {
  if (web_view_)
    webkit_web_view_stop_loading(web_view_);
}

int BrowserImpl::GetIdentifier() {
  return id_;
}

bool BrowserImpl::IsSame(CefRefPtr<CefBrowser> that) {
  return that.get() == static_cast<CefBrowser*>(this);
}

bool BrowserImpl::IsPopup() {
  return is_popup_;
}

bool BrowserImpl::HasDocument() {
  return web_view_ && webkit_web_view_get_uri(web_view_);
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  return main_frame_.get();
}

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() {
  return main_frame_.get();
}

CefRefPtr<CefBrowser> BrowserImpl::GetBrowser() {
  return this;
}

void BrowserImpl::CloseBrowser(bool force_close) {
  if (close_state_ == CloseState::kOpen)
    StartClose(force_close);
}

bool BrowserImpl::TryCloseBrowser() {
  switch (close_state_) {
    case CloseState::kOpen:
      StartClose(/*force=*/false);
      return false;
    case CloseState::kClosePending:
      // The page may have declined the last request (beforeunload); ask it
      // again, WebKit answers a close already under way only once.
      webkit_web_view_try_close(web_view_);
      return false;
    case CloseState::kCloseAllowed:
    case CloseState::kClosed:
      return true;
  }
  return true;
}

void BrowserImpl::SetFocus(bool focus) {
  if (!IsOpen())
    return;
  if (focus) {
    GiveFocus(/*grab=*/true);
    return;
  }
  if (TopLevelWindow* window = top_level(); window && focused_)
    gtk_window_set_focus(window->gtk_window(), nullptr);
  focused_ = false;
}

CefWindowHandle BrowserImpl::GetWindowHandle() {
  TopLevelWindow* window = top_level();
  return window ? window->handle() : nullptr;
}

CefWindowHandle BrowserImpl::GetOpenerWindowHandle() {
  return nullptr;
}

bool BrowserImpl::HasView() {
  return view_ != nullptr;
}

CefRefPtr<CefClient> BrowserImpl::GetClient() {
  return client_;
}

CefRefPtr<CefRequestContext> BrowserImpl::GetRequestContext() {
  // Every browser uses the global context, which null stands for.
  return nullptr;
}

cef_runtime_style_t BrowserImpl::GetRuntimeStyle() {
  return runtime_style_;
}

void BrowserImpl::Start() {
  CefRefPtr<BrowserImpl> keep(this);
  BrowserRegistry::Get().Add(this);
  main_frame_ = new FrameImpl(this, /*is_main=*/true, initial_url_);
  ConnectSignals();

  if (auto handler = LifeSpanHandler())
    handler->OnAfterCreated(this);
  if (!IsOpen())
    return;
  if (view_) {
    if (auto delegate = view_->browser_view_delegate())
      delegate->OnBrowserCreated(view_.get(), this);
  }
  if (IsOpen() && gtk_widget_is_focus(GTK_WIDGET(web_view_)))
    GiveFocus(/*grab=*/false);

  // The first request already carries what the client adds to requests.
  RefreshRequestHeaders(this, [keep] {
    if (keep->IsOpen() && !keep->initial_url_.empty())
      webkit_web_view_load_uri(keep->web_view_, keep->initial_url_.c_str());
  });
}

void BrowserImpl::Destroy() {
  if (!IsOpen())
    return;
  CefRefPtr<BrowserImpl> keep(this);
  close_state_ = CloseState::kClosed;
  focused_ = false;
  if (view_) {
    if (auto delegate = view_->browser_view_delegate())
      delegate->OnBrowserDestroyed(view_.get(), this);
  }
  if (auto handler = LifeSpanHandler())
    handler->OnBeforeClose(this);
  Detach();
}

void BrowserImpl::GiveFocus(bool grab) {
  if (!IsOpen())
    return;
  if (!focused_) {
    auto handler = FocusHandler();
    if (handler && handler->OnSetFocus(this, FOCUS_SOURCE_SYSTEM))
      return;
  }
  if (grab)
    gtk_widget_grab_focus(GTK_WIDGET(web_view_));
  if (focused_)
    return;
  focused_ = true;
  if (auto handler = FocusHandler())
    handler->OnGotFocus(this);
}

void BrowserImpl::OnNativeCloseRequest() {
  CefRefPtr<BrowserImpl> keep(this);
  if (TryCloseBrowser())
    Destroy();
}

TopLevelWindow* BrowserImpl::top_level() const {
  if (native_window_)
    return &native_window_->top_level();
  WindowImpl* window = view_ ? view_->window() : nullptr;
  return window ? &window->top_level() : nullptr;
}

CefRefPtr<CefContextMenuHandler> BrowserImpl::ContextMenuHandler() {
  return client_ ? client_->GetContextMenuHandler() : nullptr;
}

CefRefPtr<CefDisplayHandler> BrowserImpl::DisplayHandler() {
  return client_ ? client_->GetDisplayHandler() : nullptr;
}

CefRefPtr<CefFocusHandler> BrowserImpl::FocusHandler() {
  return client_ ? client_->GetFocusHandler() : nullptr;
}

CefRefPtr<CefKeyboardHandler> BrowserImpl::KeyboardHandler() {
  return client_ ? client_->GetKeyboardHandler() : nullptr;
}

CefRefPtr<CefLifeSpanHandler> BrowserImpl::LifeSpanHandler() {
  return client_ ? client_->GetLifeSpanHandler() : nullptr;
}

CefRefPtr<CefLoadHandler> BrowserImpl::LoadHandler() {
  return client_ ? client_->GetLoadHandler() : nullptr;
}

void BrowserImpl::StartClose(bool force) {
  close_state_ = CloseState::kClosePending;
  if (force) {
    CefRefPtr<BrowserImpl> keep(this);
    PostUiTask([keep] { keep->AskDoClose(); });
    return;
  }
  // WebKit runs the page's beforeunload and answers with "close".
  webkit_web_view_try_close(web_view_);
}

void BrowserImpl::AskDoClose() {
  if (close_state_ != CloseState::kClosePending)
    return;
  CefRefPtr<BrowserImpl> keep(this);
  close_state_ = CloseState::kCloseAllowed;
  auto handler = LifeSpanHandler();
  if ((handler && handler->DoClose(this)) || !IsOpen())
    return;
  WindowImpl* window = view_ ? view_->window() : nullptr;
  if (window)
    window->RequestClose();
  else
    Destroy();
}

void BrowserImpl::ConnectSignals() {
  g_signal_connect(web_view_, "close", G_CALLBACK(OnClose), this);
  focus_controller_ = gtk_event_controller_focus_new();
  g_signal_connect(focus_controller_, "enter", G_CALLBACK(OnFocusEnter), this);
  g_signal_connect(focus_controller_, "leave", G_CALLBACK(OnFocusLeave), this);
  gtk_widget_add_controller(GTK_WIDGET(web_view_), focus_controller_);
  ConnectLoadSignals(this);
  ConnectPopupSignals(this);
  ConnectContextMenu(this);
  ConnectResourceSignals(this);
  ConnectWebProcessSignals(this);
  if (TopLevelWindow* window = top_level())
    keyboard_hooks_ = std::make_unique<KeyboardHooks>(this, window);
}

void BrowserImpl::Detach() {
  keyboard_hooks_.reset();
  g_signal_handlers_disconnect_by_data(web_view_, this);
  gtk_widget_remove_controller(GTK_WIDGET(web_view_), focus_controller_);
  focus_controller_ = nullptr;
  // Frames handed out keep the browser object; this breaks the cycle.
  main_frame_ = nullptr;
  if (view_)
    view_->ReleaseBrowser();
  view_ = nullptr;
  if (native_window_)
    native_window_->Destroy();
  native_window_.reset();
  BrowserRegistry::Get().Remove(this);
  g_clear_object(&web_view_);
}

// static
void BrowserImpl::OnClose(WebKitWebView* web_view, gpointer self) {
  // Posted: the close runs from the main loop, never inside a WebKit call.
  CefRefPtr<BrowserImpl> browser(static_cast<BrowserImpl*>(self));
  PostUiTask([browser] { browser->AskDoClose(); });
}

// static
void BrowserImpl::OnFocusEnter(GtkEventControllerFocus* controller,
                               gpointer self) {
  static_cast<BrowserImpl*>(self)->GiveFocus(/*grab=*/false);
}

// static
void BrowserImpl::OnFocusLeave(GtkEventControllerFocus* controller,
                               gpointer self) {
  static_cast<BrowserImpl*>(self)->OnFocusLeft();
}

}  // namespace wk
