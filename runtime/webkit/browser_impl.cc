#include "runtime/webkit/browser_impl.h"

#include <utility>

#include "runtime/common/web_origin.h"
#include "runtime/core/window.h"
#include "runtime/webkit/browser_registry.h"
#include "runtime/webkit/clipboard_guard.h"
#include "runtime/webkit/context_menu.h"
#include "runtime/webkit/desktop_requests.h"
#include "runtime/webkit/drag_out_guard.h"
#include "runtime/webkit/drop_guard.h"
#include "runtime/webkit/extension_channel.h"
#include "runtime/webkit/frame_impl.h"
#include "runtime/webkit/header_echo.h"
#include "runtime/webkit/helper_widgets.h"
#include "runtime/webkit/keyboard_hooks.h"
#include "runtime/webkit/load_observer.h"
#include "runtime/webkit/navigation_decisions.h"
#include "runtime/webkit/popup_observer.h"
#include "runtime/webkit/resource_observer.h"
#include "runtime/webkit/startup_trace.h"
#include "runtime/webkit/top_level_window.h"
#include "runtime/webkit/ui_thread.h"
#include "runtime/webkit/views_native.h"
#include "runtime/webkit/web_process_termination.h"
#include "runtime/webkit/window_close.h"

namespace wk {

namespace {

// Sec-Fetch-Site of a request from a document at `from` to `to`. A site is
// taken to be a scheme and host: the hosts the shell serves have no
// registrable-domain siblings to tell apart.
std::string FetchSiteOf(const std::string& from, const std::string& to) {
  const std::string from_origin = cef_runtime::WebOriginOf(from);
  const std::string to_origin = cef_runtime::WebOriginOf(to);
  if (from_origin.empty() || to_origin.empty())
    return "cross-site";
  if (from_origin == to_origin)
    return "same-origin";
  const auto site = [](const std::string& origin) {
    return origin.substr(0, origin.rfind(':'));
  };
  return site(from_origin) == site(to_origin) ? "same-site" : "cross-site";
}

}  // namespace

BrowserImpl::BrowserImpl(core::BrowserParams params,
                         WebKitWebView* web_view,
                         std::unique_ptr<NativeBrowserWindow> native_window)
    : core::Browser(std::move(params)),
      web_view_(WEBKIT_WEB_VIEW(g_object_ref(web_view))),
      native_window_(std::move(native_window)) {
  // The native window goes before the browser does (OnClosed), and with it
  // this callback.
  if (native_window_) {
    native_window_->top_level().set_on_close_request(
        [this] { OnNativeWindowCloseRequest(); });
  }
  BrowserRegistry::Get().Add(this);
  main_frame_ = new FrameImpl(this, /*is_main=*/true, initial_url());
  ConnectSignals();
}

BrowserImpl::~BrowserImpl() {
  // Normally gone with OnClosed; the last reference may be the IO thread's.
  UnrefOnUiThread(web_view_);
}

bool BrowserImpl::CanGoBack() {
  return web_view_ && webkit_web_view_can_go_back(web_view_);
}

void BrowserImpl::GoBack() {
  if (web_view_)
    webkit_web_view_go_back(web_view_);
}

bool BrowserImpl::CanGoForward() {
  return web_view_ && webkit_web_view_can_go_forward(web_view_);
}

void BrowserImpl::GoForward() {
  if (web_view_)
    webkit_web_view_go_forward(web_view_);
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

bool BrowserImpl::HasDocument() {
  return web_view_ && webkit_web_view_get_uri(web_view_);
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  return main_frame_.get();
}

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() {
  return main_frame_.get();
}

CefWindowHandle BrowserImpl::GetOpenerWindowHandle() {
  return nullptr;
}

TopLevelWindow* BrowserImpl::top_level() const {
  if (native_window_)
    return &native_window_->top_level();
  core::Window* window = view() ? view()->window() : nullptr;
  return window ? &static_cast<WkNativeWindow&>(window->native()).top_level()
                : nullptr;
}

void BrowserImpl::StartClientLoad(core::NavigationFacts navigation) {
  if (web_view_)
    StartOwnLoad(this, std::move(navigation));
}

void BrowserImpl::LoadApproved(const core::NavigationFacts& navigation) {
  WebKitURIRequest* request = webkit_uri_request_new(navigation.url.c_str());
  // A popup loaded in place tells the server which page asked for it, as
  // that page's own navigation would.
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  if (headers && navigation.source != core::NavigationSource::kClient &&
      !navigation.initiator.url.empty()) {
    soup_message_headers_replace(headers, "Referer",
                                 navigation.initiator.url.c_str());
    ExtensionChannel::Get().AnnounceInitiatedNavigation(
        web_view_, navigation.url,
        FetchSiteOf(navigation.initiator.url, navigation.url));
  }
  approved_load_ = navigation.url;
  webkit_web_view_load_request(web_view_, request);
  g_object_unref(request);
}

bool BrowserImpl::TakeApprovedLoad(const std::string& url) {
  if (approved_load_ != url)
    return false;
  approved_load_.reset();
  return true;
}

bool BrowserImpl::TakeRefusedLoad(const std::string& url) {
  const auto it = refused_loads_.find(url);
  if (it == refused_loads_.end())
    return false;
  refused_loads_.erase(it);
  return true;
}

void BrowserImpl::OnMainFrameCommitted() {
  refused_loads_.clear();
  // A main-frame answer whose response never came (a page from the
  // back-forward cache has none) must not stand for a later navigation.
  std::erase_if(decided_navigations_, [](const std::string& key) {
    return key.starts_with("main ");
  });
}

void BrowserImpl::AskPageToClose() {
  // WebKit runs the page's beforeunload and answers with "close".
  if (web_view_)
    webkit_web_view_try_close(web_view_);
}

void BrowserImpl::DismissDialogs() {
  // WebKit shows its file chooser and print dialog as windows of the
  // browser's window, and runs the print dialog in a loop of its own that
  // ends only with the dialog. A script dialog is drawn inside the view and
  // goes with it.
  if (TopLevelWindow* window = top_level(); window && !window->destroyed())
    CloseDialogsOf(window->gtk_window());
}

void BrowserImpl::LoadInitialUrl() {
  // The first request already carries what the client adds to requests.
  CefRefPtr<BrowserImpl> keep(this);
  MarkStartup("request headers asked");
  RefreshRequestHeaders(this, [keep] {
    if (keep->IsOpen() && !keep->initial_url().empty()) {
      MarkStartup("first load started");
      keep->StartClientLoad(keep->navigation().FromClient(keep->main_frame(),
                                                          keep->initial_url()));
    }
  });
}

void BrowserImpl::GrabFocus() {
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));
}

void BrowserImpl::ReleaseFocus() {
  if (TopLevelWindow* window = top_level())
    gtk_window_set_focus(window->gtk_window(), nullptr);
}

bool BrowserImpl::PageHasFocus() {
  return gtk_widget_is_focus(GTK_WIDGET(web_view_));
}

CefWindowHandle BrowserImpl::NativeWindowHandle() {
  return native_window_ && !native_window_->top_level().destroyed()
             ? native_window_->top_level().handle()
             : nullptr;
}

void BrowserImpl::DestroyNativeWindow() {
  if (!native_window_)
    return;
  // The hooks' controllers belong to the window, which frees them with it.
  keyboard_hooks_.reset();
  drop_guard_.reset();
  native_window_->Destroy();
}

void BrowserImpl::OnClosed() {
  // Holds the browser and its client: a menu still open goes unanswered.
  menu_dismissal_ = nullptr;
  keyboard_hooks_.reset();
  drop_guard_.reset();
  clipboard_guard_.reset();
  g_signal_handlers_disconnect_by_data(web_view_, this);
  // The page is gone for good, and its process goes with it now: WebKit
  // would end it only once the page next answers, which a script that never
  // returns, or one that asks for a dialog again and again, puts off past
  // the shell's own end.
  webkit_web_view_terminate_web_process(web_view_);
  gtk_widget_remove_controller(GTK_WIDGET(web_view_), focus_controller_);
  focus_controller_ = nullptr;
  // Frames handed out keep the browser object; this breaks the cycle.
  main_frame_ = nullptr;
  native_window_.reset();
  BrowserRegistry::Get().Remove(this);
  g_clear_object(&web_view_);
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
  ConnectDesktopSignals(this);
  KeepHelpersOutOfReach(web_view_);
  clipboard_guard_ = std::make_unique<ClipboardGuard>(this);
  WatchDragsOut();
  keyboard_hooks_ = std::make_unique<KeyboardHooks>(this);
  drop_guard_ = std::make_unique<DropGuard>(this);
}

void BrowserImpl::LeavePageFullscreen() {
  LeaveFullscreen(this);
}

// static
void BrowserImpl::OnClose(WebKitWebView* web_view, gpointer self) {
  static_cast<BrowserImpl*>(self)->OnPageAgreedToClose();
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
