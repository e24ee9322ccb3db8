#include "runtime/sim/popups.h"

#include <string>
#include <utility>

#include "runtime/common/runtime_popup_window_delegate.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/browser_view_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/native_window.h"
#include "views/cef_window.h"

namespace sim {

namespace {

constexpr char kDevToolsUrl[] = "devtools://devtools/bundled/inspector.html";

void Log(BrowserImpl* browser, const std::string& event) {
  EventLog::Get().Add("browser " + std::to_string(browser->id()) + " " + event);
}

void CreatePopupBrowser(BrowserImpl* opener,
                        const std::string& url,
                        CefRefPtr<CefClient> client,
                        const CefBrowserSettings& settings,
                        const CefWindowInfo& window_info,
                        bool is_devtools) {
  BrowserViewImpl* opener_view = opener->view();
  if (!opener_view) {
    NativeBrowserParams params;
    params.window_info = window_info;
    params.client = std::move(client);
    params.url = url;
    params.settings = settings;
    params.is_popup = true;
    params.is_devtools = is_devtools;
    params.opener_id = opener->id();
    CreateNativeBrowser(params);
    return;
  }

  CefRefPtr<BrowserViewImpl> keep_opener_view(opener_view);
  CefRefPtr<CefBrowserViewDelegate> opener_delegate =
      opener_view->browser_view_delegate();
  CefRefPtr<CefBrowserViewDelegate> popup_delegate =
      opener_delegate ? opener_delegate->GetDelegateForPopupBrowserView(
                            opener_view, settings, client, is_devtools)
                      : nullptr;
  BrowserViewImpl::Params params;
  params.client = std::move(client);
  params.url = url;
  params.settings = settings;
  params.is_popup = true;
  params.is_devtools = is_devtools;
  params.opener_id = opener->id();
  CefRefPtr<BrowserViewImpl> popup_view =
      new BrowserViewImpl(std::move(params), std::move(popup_delegate));

  const bool placed =
      opener_delegate && opener_delegate->OnPopupBrowserViewCreated(
                             opener_view, popup_view.get(), is_devtools);
  Log(opener, "OnPopupBrowserViewCreated view " +
                  std::to_string(popup_view->id()) + " -> " +
                  (placed ? "true" : "false"));
  if (!placed) {
    Log(opener, "popup gets a window of the runtime's");
    CefWindow::CreateTopLevelWindow(
        new cef_runtime::RuntimePopupWindowDelegate(popup_view.get()));
  }
}

}  // namespace

void RequestPopup(FrameImpl* frame, const PopupRequest& popup) {
  CefRefPtr<FrameImpl> keep_frame(frame);
  CefRefPtr<BrowserImpl> browser(frame->browser());
  if (!frame->IsValid() || !browser->IsOpen())
    return;

  CefPopupFeatures features;
  features.is_popup = popup.disposition == CEF_WOD_NEW_POPUP;
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client = browser->client();
  CefBrowserSettings settings = browser->settings();
  CefRefPtr<CefDictionaryValue> extra_info;
  bool no_javascript_access = false;
  const auto handler = browser->LifeSpanHandler();
  const bool cancelled =
      handler &&
      handler->OnBeforePopup(browser.get(), frame, popup.target_url,
                             popup.target_frame_name, popup.disposition,
                             popup.user_gesture, features, window_info, client,
                             settings, extra_info, &no_javascript_access);
  Log(browser.get(), "OnBeforePopup " + popup.target_url + " frame " +
                         std::to_string(frame->index()) + " -> " +
                         (cancelled ? "true" : "false"));
  if (cancelled || !browser->IsOpen())
    return;
  CreatePopupBrowser(browser.get(), popup.target_url, std::move(client),
                     settings, window_info, /*is_devtools=*/false);
}

void ShowDevTools(BrowserImpl* browser) {
  CefRefPtr<BrowserImpl> keep(browser);
  if (!browser->IsOpen())
    return;
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client = browser->client();
  CefBrowserSettings settings = browser->settings();
  CefRefPtr<CefDictionaryValue> extra_info;
  bool use_default_window = false;
  Log(browser, "OnBeforeDevToolsPopup");
  if (const auto handler = browser->LifeSpanHandler()) {
    handler->OnBeforeDevToolsPopup(browser, window_info, client, settings,
                                   extra_info, &use_default_window);
  }
  if (browser->IsOpen())
    CreatePopupBrowser(browser, kDevToolsUrl, std::move(client), settings,
                       window_info, /*is_devtools=*/true);
}

}  // namespace sim
