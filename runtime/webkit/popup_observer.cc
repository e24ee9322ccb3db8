#include "runtime/webkit/popup_observer.h"

#include <string>

#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/popup_host.h"

namespace wk {

namespace {

// WebKit does not say how a page asked: a followed link opens a tab, the
// rest (window.open) a popup.
cef_window_open_disposition_t DispositionOf(WebKitNavigationAction* action) {
  return webkit_navigation_action_get_navigation_type(action) ==
                 WEBKIT_NAVIGATION_TYPE_LINK_CLICKED
             ? CEF_WOD_NEW_FOREGROUND_TAB
             : CEF_WOD_NEW_POPUP;
}

GtkWidget* OnCreate(WebKitWebView* web_view,
                    WebKitNavigationAction* action,
                    gpointer data) {
  CefRefPtr<BrowserImpl> browser(static_cast<BrowserImpl*>(data));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  const char* frame_name = webkit_navigation_action_get_frame_name(action);
  const cef_window_open_disposition_t disposition = DispositionOf(action);

  CefPopupFeatures features;
  features.is_popup = disposition == CEF_WOD_NEW_POPUP;
  // What a popup's native window would be, should the client not change it.
  CefWindowInfo window_info;
  window_info.style =
      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  window_info.bounds =
      CefRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  window_info.runtime_style = browser->GetRuntimeStyle();
  CefRefPtr<CefClient> client = browser->client();
  CefBrowserSettings settings = browser->settings();
  CefRefPtr<CefDictionaryValue> extra_info;
  bool no_javascript_access = false;
  // The request comes from some frame of the page; WebKit does not say
  // which, so the main frame stands for it.
  auto handler = browser->LifeSpanHandler();
  if (handler &&
      handler->OnBeforePopup(browser, browser->GetMainFrame(), uri ? uri : "",
                             frame_name ? frame_name : "", disposition,
                             webkit_navigation_action_is_user_gesture(action),
                             features, window_info, client, settings,
                             extra_info, &no_javascript_access)) {
    return nullptr;
  }
  if (!browser->IsOpen())
    return nullptr;
  return CreatePopupWebView(browser, client, settings, window_info);
}

}  // namespace

void ConnectPopupSignals(BrowserImpl* browser) {
  g_signal_connect(browser->web_view(), "create", G_CALLBACK(OnCreate),
                   browser);
}

}  // namespace wk
