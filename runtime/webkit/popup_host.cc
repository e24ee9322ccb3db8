/*
 * Carries a popup's client and settings from the creation of its web view until WebKit emits
 * "ready-to-show", then builds a browser around that view. CreatePopupWebView ties a PopupRequest
 * to the signal, and OnReadyToShow picks the host by how the opener itself is shown: a
 * BrowserViewImpl if the opener has a view, otherwise a BrowserImpl with a native window. If the
 * opener has closed in the meantime, nothing is hosted.
 */
#include "runtime/webkit/popup_host.h"

#include <memory>
#include <utility>

#include <webkit/webkit.h>

#include "runtime/common/runtime_popup_window_delegate.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/browser_view_impl.h"
#include "runtime/webkit/native_browser_window.h"
#include "views/cef_window.h"

namespace wk {

namespace {

struct PopupRequest {
  CefRefPtr<BrowserImpl> opener;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  CefWindowInfo window_info;
};

void HostInBrowserView(const PopupRequest& request, WebKitWebView* popup) {
  BrowserViewImpl* opener_view = request.opener->view();
  CefRefPtr<CefBrowserViewDelegate> opener_delegate =
      opener_view->browser_view_delegate();
  CefRefPtr<CefBrowserViewDelegate> popup_delegate =
      opener_delegate ? opener_delegate->GetDelegateForPopupBrowserView(
                            opener_view, request.settings, request.client,
                            /*is_devtools=*/false)
                      : nullptr;
  CefRefPtr<BrowserViewImpl> view = new BrowserViewImpl(
      request.client, std::string(), request.settings, popup_delegate, popup);
  // False without a delegate, or when the delegate declines to place the view; the fallback below
  // then opens a top-level window.
  const bool placed =
      opener_delegate && opener_delegate->OnPopupBrowserViewCreated(
                             opener_view, view.get(), /*is_devtools=*/false);
  if (!placed)
    CefWindow::CreateTopLevelWindow(
        new cef_runtime::RuntimePopupWindowDelegate(view.get()));
}

void HostInNativeWindow(const PopupRequest& request, WebKitWebView* popup) {
  BrowserImpl::Params params;
  params.client = request.client;
  params.settings = request.settings;
  params.runtime_style = request.opener->GetRuntimeStyle();
  // This reference holds the view while the window and the browser are built around it; the unref
  // below gives it back.
  params.web_view = WEBKIT_WEB_VIEW(g_object_ref_sink(popup));
  params.native_window =
      std::make_unique<NativeBrowserWindow>(request.window_info, popup);
  params.is_popup = true;
  CefRefPtr<BrowserImpl> browser = new BrowserImpl(std::move(params));
  g_object_unref(popup);
  browser->Start();
}

void OnReadyToShow(WebKitWebView* popup, gpointer data) {
  // Copied first, since disconnecting lets GLib run DeleteRequest on `data` while the request is
  // still needed.
  const PopupRequest request = *static_cast<PopupRequest*>(data);
  g_signal_handlers_disconnect_by_func(
      popup, reinterpret_cast<gpointer>(OnReadyToShow), data);
  if (!request.opener->IsOpen())
    return;
  if (request.opener->view())
    HostInBrowserView(request, popup);
  else
    HostInNativeWindow(request, popup);
}

// Runs when the signal's closure goes, whether the popup was shown or destroyed before that, so
// the opener and client are released either way.
void DeleteRequest(gpointer data, GClosure*) {
  delete static_cast<PopupRequest*>(data);
}

}  // namespace

GtkWidget* CreatePopupWebView(CefRefPtr<BrowserImpl> opener,
                              CefRefPtr<CefClient> client,
                              const CefBrowserSettings& settings,
                              const CefWindowInfo& window_info) {
  // A related view shares the opener's web process and session, as WebKit
  // requires of a popup.
  WebKitWebView* opener_view = opener->web_view();
  auto* popup = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "related-view", opener_view, "settings",
      webkit_web_view_get_settings(opener_view), nullptr));
  // `opener` is moved from here, so its web view has to be read before this.
  auto* request = new PopupRequest{std::move(opener), std::move(client),
                                   settings, window_info};
  g_signal_connect_data(popup, "ready-to-show", G_CALLBACK(OnReadyToShow),
                        request, DeleteRequest, GConnectFlags(0));
  return GTK_WIDGET(popup);
}

}  // namespace wk
