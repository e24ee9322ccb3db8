#include "runtime/webkit/native_browser_window.h"

#include <utility>

#include "cef_client.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/engine.h"
#include "runtime/webkit/ui_thread.h"
#include "runtime/webkit/web_runtime.h"

namespace {

// The size a window gets when the caller leaves it to the system.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

int SizeOrDefault(int size, int fallback) {
  return size == CW_USEDEFAULT || size <= 0 ? fallback : size;
}

}  // namespace

// static
bool CefBrowserHost::CreateBrowser(
    const CefWindowInfo& window_info,
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info,
    CefRefPtr<CefRequestContext> request_context) {
  if (!wk::Engine::Get().initialized())
    return false;
  if (!client)
    client = wk::Engine::Get().DefaultClient();
  // Asynchronous, as in the runtime: the client hears of the browser in
  // OnAfterCreated, from the message loop.
  wk::PostUiTask([window_info, client, target = url.ToString(), settings] {
    if (!wk::Engine::Get().initialized())
      return;
    WebKitWebView* web_view = WEBKIT_WEB_VIEW(
        g_object_ref_sink(wk::WebRuntime::Get().CreateWebView(settings)));
    wk::BrowserImpl::Params params;
    params.client = client;
    params.url = target;
    params.settings = settings;
    params.runtime_style =
        window_info.runtime_style == CEF_RUNTIME_STYLE_DEFAULT
            ? CEF_RUNTIME_STYLE_CHROME
            : window_info.runtime_style;
    params.web_view = web_view;
    params.native_window =
        std::make_unique<wk::NativeBrowserWindow>(window_info, web_view);
    CefRefPtr<wk::BrowserImpl> browser = new wk::BrowserImpl(std::move(params));
    g_object_unref(web_view);
    browser->Start();
  });
  return true;
}

namespace wk {

NativeBrowserWindow::NativeBrowserWindow(const CefWindowInfo& window_info,
                                         WebKitWebView* web_view) {
  GtkWindow* window = top_level_.gtk_window();
  gtk_window_set_title(window, window_info.window_name.ToString().c_str());
  gtk_window_set_default_size(
      window, SizeOrDefault(window_info.bounds.width, kDefaultWidth),
      SizeOrDefault(window_info.bounds.height, kDefaultHeight));
  gtk_window_set_child(window, GTK_WIDGET(web_view));
  if (window_info.style & WS_VISIBLE)
    gtk_window_present(window);
}

}  // namespace wk
