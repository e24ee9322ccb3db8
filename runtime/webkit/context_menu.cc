#include "runtime/webkit/context_menu.h"

#include <utility>

#include "runtime/core/context_menu.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/context_menu_params_impl.h"
#include "runtime/webkit/frame_impl.h"
#include "runtime/webkit/menu_model_impl.h"

namespace wk {

namespace {

// WebKit's own menu, shown once the signal handler lets it be.
class WkContextMenuHost : public core::ContextMenuHost {
 public:
  WkContextMenuHost(WebKitWebView* web_view,
                    WebKitContextMenu* menu,
                    MenuModelImpl& model)
      : web_view_(web_view), menu_(menu), model_(model) {}

  bool shows_runtime_menu() const { return shows_runtime_menu_; }

  void ShowRuntimeMenu(std::function<void(int command_id)> on_command,
                       std::function<void()> on_dismissed) override {
    shows_runtime_menu_ = true;
    model_.ApplyTo(menu_, std::move(on_command));
    auto* dismissed = new std::function<void()>(std::move(on_dismissed));
    g_signal_connect_data(web_view_, "context-menu-dismissed",
                          G_CALLBACK(OnDismissed), dismissed, DeleteCallback,
                          GConnectFlags(0));
  }

 private:
  static void OnDismissed(WebKitWebView* web_view, gpointer data) {
    // Once per menu: the next menu connects its own.
    const std::function<void()> dismissed =
        *static_cast<std::function<void()>*>(data);
    g_signal_handlers_disconnect_by_func(
        web_view, reinterpret_cast<gpointer>(OnDismissed), data);
    dismissed();
  }
  static void DeleteCallback(gpointer data, GClosure*) {
    delete static_cast<std::function<void()>*>(data);
  }

  WebKitWebView* const web_view_;
  WebKitContextMenu* const menu_;
  MenuModelImpl& model_;
  bool shows_runtime_menu_ = false;
};

gboolean OnContextMenu(WebKitWebView* web_view,
                       WebKitContextMenu* menu,
                       WebKitHitTestResult* hit_test,
                       gpointer data) {
  CefRefPtr<BrowserImpl> browser(static_cast<BrowserImpl*>(data));
  const char* page_url = webkit_web_view_get_uri(web_view);
  CefRefPtr<CefContextMenuParams> params = new ContextMenuParamsImpl(
      hit_test, webkit_context_menu_get_event(menu), page_url ? page_url : "");
  CefRefPtr<MenuModelImpl> model = new MenuModelImpl(menu);
  WkContextMenuHost host(web_view, menu, *model);
  core::RunContextMenu(browser.get(), browser->GetMainFrame(), params,
                       model.get(), host);
  // WebKit shows its menu only when the runtime is to show one.
  return !host.shows_runtime_menu();
}

}  // namespace

void ConnectContextMenu(BrowserImpl* browser) {
  g_signal_connect(browser->web_view(), "context-menu",
                   G_CALLBACK(OnContextMenu), browser);
}

}  // namespace wk
