// The handler itself, the roles it takes on, and its life-span role: the
// registry of open browsers and the rule that ends the process.

#include "handler/simple_handler.h"

#include "include/base/cef_logging.h"
#include "include/cef_app.h"
#include "platform/win32.h"

namespace {

// The live handler. Set and cleared on the UI thread, where the handler is
// constructed and destroyed; holds no reference.
SimpleHandler* g_instance = nullptr;

}  // namespace

SimpleHandler::SimpleHandler(bool is_alloy_style, const ShellSettings& settings)
    : is_alloy_style_(is_alloy_style),
      start_address_(settings.start_address),
      lockdown_handler_(settings.strict_lockdown ? new LockdownHandler()
                                                 : nullptr),
      navigation_policy_(
          settings.strict_lockdown
              ? std::make_optional<NavigationPolicy>(settings.start_address,
                                                     settings.allowed_origins)
              : std::nullopt) {
  // Published once every member is set up: it is the runtime's default client.
  g_instance = this;
}

SimpleHandler::~SimpleHandler() {
  // Cleared first, so that no caller finds a handler that is going away.
  g_instance = nullptr;
}

// static
SimpleHandler* SimpleHandler::Instance() {
  return g_instance;
}

// The roles the handler takes on itself, and the strict lockdown's. Every
// other getter keeps the runtime's default (null), which leaves that role to
// the runtime. They change no state, so the runtime may call them on any of
// its threads.

CefRefPtr<CefClipboardHandler> SimpleHandler::GetClipboardHandler() {
  return lockdown_handler_;
}

CefRefPtr<CefContextMenuHandler> SimpleHandler::GetContextMenuHandler() {
  return this;
}

CefRefPtr<CefDialogHandler> SimpleHandler::GetDialogHandler() {
  return lockdown_handler_;
}

CefRefPtr<CefDisplayHandler> SimpleHandler::GetDisplayHandler() {
  return this;
}

CefRefPtr<CefDragHandler> SimpleHandler::GetDragHandler() {
  return lockdown_handler_;
}

CefRefPtr<CefFocusHandler> SimpleHandler::GetFocusHandler() {
  return this;
}

CefRefPtr<CefPermissionHandler> SimpleHandler::GetPermissionHandler() {
  return lockdown_handler_;
}

CefRefPtr<CefKeyboardHandler> SimpleHandler::GetKeyboardHandler() {
  return this;
}

CefRefPtr<CefLifeSpanHandler> SimpleHandler::GetLifeSpanHandler() {
  return this;
}

CefRefPtr<CefLoadHandler> SimpleHandler::GetLoadHandler() {
  return this;
}

CefRefPtr<CefPrintHandler> SimpleHandler::GetPrintHandler() {
  return lockdown_handler_;
}

CefRefPtr<CefRequestHandler> SimpleHandler::GetRequestHandler() {
  return this;
}

bool SimpleHandler::OnBeforePopup(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    const CefString& target_url,
    const CefString& target_frame_name,
    cef_window_open_disposition_t target_disposition,
    bool user_gesture,
    const CefPopupFeatures& popupFeatures,
    CefWindowInfo& windowInfo,
    CefRefPtr<CefClient>& client,
    CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue>& extra_info,
    bool* no_javascript_access) {
  // No second window may ever open: whatever the page asked to open elsewhere,
  // from whichever frame, replaces the asking browser's page. Target name,
  // disposition, gesture and features make no difference, and what the
  // runtime prepared for a popup browser stays as it was: none is created.
  browser->GetMainFrame()->LoadURL(target_url);
  return true;
}

void SimpleHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  // The window and key policy is built for one runtime style; a browser of
  // another style would run without it, so the process ends instead, with a
  // record naming this line: kept whole, as compilers differ on split ones.
  // clang-format off
  CHECK_EQ(is_alloy_style_ ? CEF_RUNTIME_STYLE_ALLOY : CEF_RUNTIME_STYLE_CHROME, browser->GetHost()->GetRuntimeStyle());
  // clang-format on

  browsers_.push_back(browser);

  // The window's contents show on the monitor only; captures and recordings
  // get an empty frame. A refusal by the system leaves the window as it is,
  // which whoever runs the shell must hear of: the window stays capturable.
  if (CefWindowHandle handle = browser->GetHost()->GetWindowHandle();
      handle && !SetWindowDisplayAffinity(handle, WDA_MONITOR)) {
    LOG(ERROR) << "the system refused to keep the window out of screen "
                  "captures; it can be captured";
  }

  // The user can type into the page at once, without a first click.
  browser->GetHost()->SetFocus(true);
}

bool SimpleHandler::DoClose(CefRefPtr<CefBrowser> browser) {
  // The runtime's standard closing takes the window down with the browser.
  return false;
}

void SimpleHandler::CloseAllBrowsers(bool force_close) {
  if (browsers_.empty()) {
    CefQuitMessageLoop();
    return;
  }
  // Each close ends in OnBeforeClose, which edits the registry: close from a
  // copy. The last one ends the loop.
  const std::list<CefRefPtr<CefBrowser>> browsers = browsers_;
  for (const CefRefPtr<CefBrowser>& browser : browsers)
    browser->GetHost()->CloseBrowser(force_close);
}

void SimpleHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  for (auto it = browsers_.begin(); it != browsers_.end(); ++it) {
    if ((*it)->IsSame(browser)) {
      browsers_.erase(it);
      break;
    }
  }
  reload_budget_.Forget(browser->GetIdentifier());
  // With no browser left there is nothing to show: end the process.
  if (browsers_.empty())
    CefQuitMessageLoop();
}
