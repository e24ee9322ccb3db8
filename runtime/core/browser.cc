#include "runtime/core/browser.h"

#include <utility>

#include "runtime/core/application.h"
#include "runtime/core/process.h"
#include "runtime/core/window.h"

// static
bool CefBrowserHost::CreateBrowser(
    const CefWindowInfo& window_info,
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info,
    CefRefPtr<CefRequestContext> request_context) {
  core::EngineHooks& engine = core::EngineHooks::Get();
  engine.Trace("CreateBrowser " + url.ToString());
  if (!core::Process::Get().IsInitialized())
    return false;
  core::BrowserParams params;
  params.client = client ? client : core::Application::Get().DefaultClient();
  params.url = url.ToString();
  params.settings = settings;
  params.runtime_style = window_info.runtime_style;
  // Asynchronous: the client hears of the browser in OnAfterCreated, from
  // the message loop.
  engine.PostUiTask([window_info, params = std::move(params)]() mutable {
    core::EngineHooks& engine = core::EngineHooks::Get();
    if (core::Process::Get().IsInitialized())
      engine.CreateNativeBrowser(window_info, std::move(params), nullptr);
  });
  return true;
}

namespace core {

Browser::Browser(BrowserParams params)
    : id_(params.id),
      client_(std::move(params.client)),
      settings_(params.settings),
      runtime_style_(params.runtime_style == CEF_RUNTIME_STYLE_DEFAULT
                         ? CEF_RUNTIME_STYLE_CHROME
                         : params.runtime_style),
      is_popup_(params.is_popup),
      opener_id_(params.opener_id),
      initial_url_(std::move(params.url)),
      view_(std::move(params.view)) {}

Browser::~Browser() = default;

bool Browser::IsValid() {
  return !closed_;
}

CefRefPtr<CefBrowserHost> Browser::GetHost() {
  return this;
}

int Browser::GetIdentifier() {
  return id_;
}

bool Browser::IsSame(CefRefPtr<CefBrowser> that) {
  return that.get() == static_cast<CefBrowser*>(this);
}

bool Browser::IsPopup() {
  return is_popup_;
}

CefRefPtr<CefBrowser> Browser::GetBrowser() {
  return this;
}

void Browser::CloseBrowser(bool force_close) {
  if (close_state_ == CloseState::kOpen) {
    StartClose(force_close);
  } else if (close_state_ == CloseState::kClosePending && force_close) {
    // The page's answer may never come: a leave-page question on show goes
    // with the page.
    Trace("close forced");
    OnPageAgreedToClose();
  }
}

bool Browser::TryCloseBrowser() {
  switch (close_state_) {
    case CloseState::kOpen:
      StartClose(/*force=*/false);
      return false;
    case CloseState::kClosePending:
      // The page may have declined the last request (beforeunload): ask
      // again.
      AskPageToClose();
      return false;
    case CloseState::kPageAgreed:
      return false;
    case CloseState::kCloseAllowed:
    case CloseState::kClosed:
      return true;
  }
  return true;
}

void Browser::SetFocus(bool focus) {
  if (!IsOpen())
    return;
  if (focus) {
    GiveFocus(/*grab=*/true);
    return;
  }
  if (focused_)
    ReleaseFocus();
  OnFocusLeft();
}

CefWindowHandle Browser::GetWindowHandle() {
  if (!view_)
    return NativeWindowHandle();
  Window* window = view_->window();
  return window ? window->GetWindowHandle() : nullptr;
}

bool Browser::HasView() {
  return view_ != nullptr;
}

CefRefPtr<CefClient> Browser::GetClient() {
  return client_;
}

CefRefPtr<CefRequestContext> Browser::GetRequestContext() {
  // Every browser uses the global context, which null stands for.
  return nullptr;
}

cef_runtime_style_t Browser::GetRuntimeStyle() {
  return runtime_style_;
}

bool Browser::IsFullscreen() {
  return fullscreen_;
}

void Browser::ExitFullscreen(bool will_cause_resize) {
  if (entering_fullscreen_) {
    fullscreen_refused_ = true;
    return;
  }
  if (fullscreen_ && IsOpen())
    LeavePageFullscreen();
}

void Browser::Start() {
  CefRefPtr<Browser> keep(this);
  Trace("OnAfterCreated");
  if (auto handler = LifeSpanHandler())
    handler->OnAfterCreated(this);
  if (!IsOpen())
    return;
  if (view_) {
    if (auto delegate = view_->browser_view_delegate()) {
      Trace("OnBrowserCreated");
      delegate->OnBrowserCreated(view_.get(), this);
    }
  }
  if (IsOpen() && PageHasFocus())
    GiveFocus(/*grab=*/false);
  if (IsOpen())
    LoadInitialUrl();
}

void Browser::Destroy() {
  if (!IsOpen())
    return;
  CefRefPtr<Browser> keep(this);
  close_state_ = CloseState::kClosed;
  OnFocusLeft();
  DestroyNativeWindow();
  if (view_) {
    if (auto delegate = view_->browser_view_delegate()) {
      Trace("OnBrowserDestroyed");
      delegate->OnBrowserDestroyed(view_.get(), this);
    }
  }
  Trace("OnBeforeClose");
  if (auto handler = LifeSpanHandler())
    handler->OnBeforeClose(this);
  closed_ = true;
  if (view_) {
    view_->ReleaseBrowser();
    view_ = nullptr;
  }
  OnClosed();
}

void Browser::OnPageAgreedToClose() {
  // A page's own window.close() closes nothing.
  if (close_state_ != CloseState::kClosePending)
    return;
  close_state_ = CloseState::kPageAgreed;
  // What the page opened while it was being asked goes too.
  DismissDialogs();
  // Posted: the close runs from the loop, never inside the page's answer,
  // nor inside a loop an engine runs for a dialog.
  CefRefPtr<Browser> keep(this);
  EngineHooks::Get().PostUiTask([keep] { keep->AskDoClose(); });
}

void Browser::OnNativeWindowCloseRequest() {
  CefRefPtr<Browser> keep(this);
  if (TryCloseBrowser())
    Destroy();
}

void Browser::OnRenderProcessTerminated(cef_termination_status_t status,
                                        int error_code,
                                        const std::string& error_text) {
  if (!IsOpen())
    return;
  Trace("render process terminated: " + error_text);
  CefRefPtr<Browser> keep(this);
  // Nothing of the dead page may report after this, and no dialog it asked
  // for may wait on the user: its answer has no page left to go to.
  DropPage();
  DismissDialogs();
  // A load the page was running ends without its own end: the client,
  // which may reload from the callback below, sees loading settle first.
  navigation_.EndPage();
  switch (close_state_) {
    case CloseState::kOpen:
      if (auto handler = RequestHandler(); handler && IsOpen())
        handler->OnRenderProcessTerminated(this, status, error_code,
                                           error_text);
      return;
    case CloseState::kClosePending:
      // The page's answer to the close (beforeunload) will never come.
      OnPageAgreedToClose();
      return;
    case CloseState::kPageAgreed:
    case CloseState::kCloseAllowed:
    case CloseState::kClosed:
      return;
  }
}

bool Browser::OnPageFullscreenChange(bool fullscreen) {
  if (fullscreen == fullscreen_ || !IsOpen())
    return true;
  CefRefPtr<Browser> keep(this);
  fullscreen_ = fullscreen;
  auto handler = DisplayHandler();
  entering_fullscreen_ = fullscreen;
  if (handler)
    handler->OnFullscreenModeChange(this, fullscreen);
  entering_fullscreen_ = false;
  if (!fullscreen_refused_)
    return true;
  fullscreen_refused_ = false;
  fullscreen_ = false;
  Trace("fullscreen refused");
  // The client hears that the page is back, as after any exit.
  if (handler && IsOpen())
    handler->OnFullscreenModeChange(this, false);
  return false;
}

void Browser::GiveFocus(bool grab) {
  if (!IsOpen() || asking_focus_)
    return;
  CefRefPtr<Browser> keep(this);
  if (!focused_) {
    auto handler = FocusHandler();
    asking_focus_ = true;
    const bool refused =
        handler && handler->OnSetFocus(this, FOCUS_SOURCE_SYSTEM);
    asking_focus_ = false;
    Trace(std::string("OnSetFocus -> ") + (refused ? "true" : "false"));
    if (refused)
      return;
  }
  if (grab) {
    asking_focus_ = true;
    GrabFocus();
    asking_focus_ = false;
  }
  if (focused_ || !IsOpen())
    return;
  focused_ = true;
  FocusChanged(true);
  Trace("OnGotFocus");
  if (auto handler = FocusHandler())
    handler->OnGotFocus(this);
}

void Browser::OnFocusLeft() {
  if (!focused_)
    return;
  focused_ = false;
  FocusChanged(false);
}

void Browser::DetachAtShutdown() {
  close_state_ = CloseState::kClosed;
  closed_ = true;
  if (view_) {
    view_->Detach();
    view_ = nullptr;
  }
  // Released outside the member, in case the client's destructor looks at
  // this browser.
  CefRefPtr<CefClient> client;
  client.swap(client_);
}

CefRefPtr<CefClipboardHandler> Browser::ClipboardHandler() const {
  return client_ ? client_->GetClipboardHandler() : nullptr;
}

CefRefPtr<CefContextMenuHandler> Browser::ContextMenuHandler() const {
  return client_ ? client_->GetContextMenuHandler() : nullptr;
}

CefRefPtr<CefDialogHandler> Browser::DialogHandler() const {
  return client_ ? client_->GetDialogHandler() : nullptr;
}

CefRefPtr<CefDisplayHandler> Browser::DisplayHandler() const {
  return client_ ? client_->GetDisplayHandler() : nullptr;
}

CefRefPtr<CefDragHandler> Browser::DragHandler() const {
  return client_ ? client_->GetDragHandler() : nullptr;
}

CefRefPtr<CefFocusHandler> Browser::FocusHandler() const {
  return client_ ? client_->GetFocusHandler() : nullptr;
}

CefRefPtr<CefKeyboardHandler> Browser::KeyboardHandler() const {
  return client_ ? client_->GetKeyboardHandler() : nullptr;
}

CefRefPtr<CefLifeSpanHandler> Browser::LifeSpanHandler() const {
  return client_ ? client_->GetLifeSpanHandler() : nullptr;
}

CefRefPtr<CefLoadHandler> Browser::LoadHandler() const {
  return client_ ? client_->GetLoadHandler() : nullptr;
}

CefRefPtr<CefPermissionHandler> Browser::PermissionHandler() const {
  return client_ ? client_->GetPermissionHandler() : nullptr;
}

CefRefPtr<CefPrintHandler> Browser::PrintHandler() const {
  return client_ ? client_->GetPrintHandler() : nullptr;
}

CefRefPtr<CefRequestHandler> Browser::RequestHandler() const {
  return client_ ? client_->GetRequestHandler() : nullptr;
}

void Browser::Trace(const std::string& event) const {
  EngineHooks::Get().Trace("browser " + std::to_string(id_) + " " + event);
}

void Browser::StartClose(bool force) {
  close_state_ = CloseState::kClosePending;
  Trace("close started");
  if (force) {
    OnPageAgreedToClose();
    return;
  }
  // A page with a dialog on show may not be able to answer.
  DismissDialogs();
  AskPageToClose();
}

void Browser::AskDoClose() {
  if (close_state_ != CloseState::kPageAgreed)
    return;
  CefRefPtr<Browser> keep(this);
  close_state_ = CloseState::kCloseAllowed;
  auto handler = LifeSpanHandler();
  const bool client_closes = handler && handler->DoClose(this);
  Trace(std::string("DoClose -> ") + (client_closes ? "true" : "false"));
  if (client_closes || !IsOpen())
    return;
  Window* window = view_ ? view_->window() : nullptr;
  if (window)
    window->RequestClose();
  else
    Destroy();
}

}  // namespace core
