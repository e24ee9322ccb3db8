/*
 * A popup passes through two steps: AskForPopup or AskForDevTools fills a PopupTarget from the
 * opener and lets the life span handler edit it in place, then HostPopup turns the finished target
 * into a browser. Nothing is stored between the steps, and an empty optional means there is
 * nothing to host. Client callbacks can close the opener, so each entry point holds a reference to
 * it and checks IsOpen before it goes on. HostPopup then branches on whether the opener has a
 * view.
 */
#include "runtime/core/popups.h"

#include <utility>

#include "runtime/common/runtime_popup_window_delegate.h"
#include "runtime/core/application.h"
#include "runtime/core/window.h"

namespace core {

namespace {

constexpr char kDevToolsUrl[] = "devtools://devtools/bundled/inspector.html";

// What a popup's native window is, should the handler not change it.
CefWindowInfo DefaultWindowInfo(Browser* opener) {
  CefWindowInfo window_info;
  // WS_VISIBLE shows the window as soon as it is created, so no separate show call is needed for
  // it.
  window_info.style =
      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  window_info.bounds =
      CefRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  // The popup starts with its opener's style; HostPopup reads it back from here, after the handler
  // had its chance to change it.
  window_info.runtime_style = opener->GetRuntimeStyle();
  return window_info;
}

// The settings are copied, so what the handler changes in the target leaves the opener's own
// settings alone.
PopupTarget TargetOf(Browser* opener, std::string url) {
  PopupTarget target;
  target.url = std::move(url);
  target.client = opener->client();
  target.settings = opener->settings();
  target.window_info = DefaultWindowInfo(opener);
  return target;
}

void HostInBrowserView(Browser* opener,
                       const PopupTarget& target,
                       void* popup_page) {
  // Held across the delegate calls below, which run client code that may let go of the opener's
  // view.
  CefRefPtr<BrowserView> opener_view(opener->view());
  CefRefPtr<CefBrowserViewDelegate> opener_delegate =
      opener_view->browser_view_delegate();
  // Asked before the view exists, because the view takes its delegate at construction. An opener
  // without a delegate gives the popup none.
  CefRefPtr<CefBrowserViewDelegate> popup_delegate =
      opener_delegate
          ? opener_delegate->GetDelegateForPopupBrowserView(
                opener_view, target.settings, target.client, target.is_devtools)
          : nullptr;
  BrowserView::Params params;
  params.client = target.client;
  params.url = target.url;
  params.settings = target.settings;
  params.is_popup = true;
  params.is_devtools = target.is_devtools;
  params.opener_id = opener->id();
  params.popup_page = popup_page;
  CefRefPtr<BrowserView> popup_view =
      new BrowserView(std::move(params), std::move(popup_delegate));

  // Without an opener delegate this is false too, so the popup still ends up in a window.
  const bool placed =
      opener_delegate && opener_delegate->OnPopupBrowserViewCreated(
                             opener_view, popup_view.get(), target.is_devtools);
  opener->Trace("OnPopupBrowserViewCreated view " +
                std::to_string(popup_view->id()) + " -> " +
                (placed ? "true" : "false"));
  if (!placed) {
    opener->Trace("popup gets a window of the runtime's");
    // The result can be dropped: the list of open windows in window.cc keeps the new window alive
    // until it is destroyed.
    Window::Create(new cef_runtime::RuntimePopupWindowDelegate(popup_view));
  }
}

}  // namespace

std::optional<PopupTarget> AskForPopup(
    Browser* opener,
    CefRefPtr<CefFrame> frame,
    const Initiator& initiator,
    const std::string& url,
    const std::string& frame_name,
    cef_window_open_disposition_t disposition,
    bool user_gesture) {
  CefRefPtr<Browser> keep(opener);
  if (!opener->IsOpen())
    return std::nullopt;
  PopupTarget target = TargetOf(opener, url);
  CefPopupFeatures features;
  // Only a request for a separate popup window counts; one for a new tab, for example, leaves this
  // false.
  features.is_popup = disposition == CEF_WOD_NEW_POPUP;
  CefRefPtr<CefDictionaryValue> extra_info;
  bool no_javascript_access = false;
  const auto handler = opener->LifeSpanHandler();
  bool cancelled = false;
  if (handler) {
    // The block ends the decision together with the handler call, so a load the opener starts
    // later falls outside it.
    Navigation::PopupDecision decision(opener->navigation(), initiator,
                                       user_gesture);
    cancelled = handler->OnBeforePopup(
        opener, frame, url, frame_name, disposition, user_gesture, features,
        target.window_info, target.client, target.settings, extra_info,
        &no_javascript_access);
  }
  opener->Trace("OnBeforePopup " + url + " frame " +
                (frame ? frame->GetIdentifier().ToString() : "none") + " -> " +
                (cancelled ? "true" : "false"));
  // Checked again because the handler may have closed the opener and still returned false.
  if (cancelled || !opener->IsOpen())
    return std::nullopt;
  // Covers an opener that had no client to begin with as well as a handler that cleared it.
  if (!target.client)
    target.client = Application::Get().DefaultClient();
  return target;
}

std::optional<PopupTarget> AskForDevTools(Browser* browser) {
  CefRefPtr<Browser> keep(browser);
  if (!browser->IsOpen())
    return std::nullopt;
  PopupTarget target = TargetOf(browser, kDevToolsUrl);
  target.is_devtools = true;
  CefRefPtr<CefDictionaryValue> extra_info;
  bool use_default_window = false;
  browser->Trace("OnBeforeDevToolsPopup");
  // This callback returns no verdict, so only a browser that closes meanwhile stops the tools.
  if (const auto handler = browser->LifeSpanHandler()) {
    handler->OnBeforeDevToolsPopup(browser, target.window_info, target.client,
                                   target.settings, extra_info,
                                   &use_default_window);
  }
  if (!browser->IsOpen())
    return std::nullopt;
  if (!target.client)
    target.client = Application::Get().DefaultClient();
  return target;
}

void HostPopup(Browser* opener, const PopupTarget& target, void* popup_page) {
  CefRefPtr<Browser> keep(opener);
  // The opener may have closed between the asking and the hosting.
  if (!opener->IsOpen())
    return;
  if (opener->view()) {
    HostInBrowserView(opener, target, popup_page);
    return;
  }
  BrowserParams params;
  params.client = target.client;
  params.url = target.url;
  params.settings = target.settings;
  params.runtime_style = target.window_info.runtime_style;
  params.is_popup = true;
  params.is_devtools = target.is_devtools;
  // The opener is named by its id, so the parameters hold no reference to it.
  params.opener_id = opener->id();
  EngineHooks::Get().CreateNativeBrowser(target.window_info, std::move(params),
                                         popup_page);
}

}  // namespace core
