#include "runtime/webkit/popup_observer.h"

#include <string>

#include "runtime/core/popups.h"
#include "runtime/webkit/browser_impl.h"

namespace wk {

namespace {

// What WebKit's popup waits for until it is ready to be shown.
struct PendingPopup {
  CefRefPtr<BrowserImpl> opener;
  core::PopupTarget target;
};

// WebKit does not say how a page asked: a followed link opens a tab, the
// rest (window.open) a popup.
cef_window_open_disposition_t DispositionOf(WebKitNavigationAction* action) {
  return webkit_navigation_action_get_navigation_type(action) ==
                 WEBKIT_NAVIGATION_TYPE_LINK_CLICKED
             ? CEF_WOD_NEW_FOREGROUND_TAB
             : CEF_WOD_NEW_POPUP;
}

void OnReadyToShow(WebKitWebView* popup, gpointer data) {
  const PendingPopup pending = *static_cast<PendingPopup*>(data);
  g_signal_handlers_disconnect_by_func(
      popup, reinterpret_cast<gpointer>(OnReadyToShow), data);
  core::HostPopup(pending.opener.get(), pending.target, popup);
}

void DeletePending(gpointer data, GClosure*) {
  delete static_cast<PendingPopup*>(data);
}

// What WebKit tells of the frame that asked for a popup: only its referrer.
// Whether that frame is sandboxed the engine asks the page before the popup
// loads in place (navigation_decisions.h).
core::Initiator InitiatorOf(WebKitURIRequest* request) {
  SoupMessageHeaders* headers =
      request ? webkit_uri_request_get_http_headers(request) : nullptr;
  const char* referrer =
      headers ? soup_message_headers_get_one(headers, "Referer") : nullptr;
  core::Initiator initiator;
  initiator.url = referrer ? referrer : "";
  return initiator;
}

GtkWidget* OnCreate(WebKitWebView* web_view,
                    WebKitNavigationAction* action,
                    gpointer data) {
  CefRefPtr<BrowserImpl> browser(static_cast<BrowserImpl*>(data));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  const char* frame_name = webkit_navigation_action_get_frame_name(action);
  // The request comes from some frame of the page; WebKit does not say
  // which, so the main frame stands for it.
  auto target = core::AskForPopup(
      browser.get(), browser->GetMainFrame(), InitiatorOf(request),
      uri ? uri : "", frame_name ? frame_name : "", DispositionOf(action),
      webkit_navigation_action_is_user_gesture(action));
  if (!target)
    return nullptr;

  // WebKit loads the popup itself, into a related view that shares the
  // opener's web process and session, as WebKit requires of a popup; the
  // target's address is what that view loads.
  auto* popup = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", web_view, "settings",
                   webkit_web_view_get_settings(web_view), nullptr));
  target->url.clear();
  g_signal_connect_data(popup, "ready-to-show", G_CALLBACK(OnReadyToShow),
                        new PendingPopup{browser, std::move(*target)},
                        DeletePending, GConnectFlags(0));
  return GTK_WIDGET(popup);
}

}  // namespace

void ConnectPopupSignals(BrowserImpl* browser) {
  g_signal_connect(browser->web_view(), "create", G_CALLBACK(OnCreate),
                   browser);
}

}  // namespace wk
