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
  WkContextMenuHost(BrowserImpl* browser,
                    WebKitContextMenu* menu,
                    MenuModelImpl& model)
      : browser_(browser), menu_(menu), model_(model) {}

  bool shows_runtime_menu() const { return shows_runtime_menu_; }

  void ShowRuntimeMenu(std::function<void(int command_id)> on_command,
                       std::function<void()> on_dismissed) override {
    shows_runtime_menu_ = true;
    model_.ApplyTo(menu_, std::move(on_command));
    browser_->set_menu_dismissal(std::move(on_dismissed));
  }

 private:
  BrowserImpl* const browser_;
  WebKitContextMenu* const menu_;
  MenuModelImpl& model_;
  bool shows_runtime_menu_ = false;
};

void OnContextMenuDismissed(WebKitWebView* web_view, gpointer data) {
  // Only the runtime's own menu is waited for; a menu the client showed
  // left nothing to run.
  if (std::function<void()> dismissed =
          static_cast<BrowserImpl*>(data)->TakeMenuDismissal()) {
    dismissed();
  }
}

gboolean OnContextMenu(WebKitWebView* web_view,
                       WebKitContextMenu* menu,
                       WebKitHitTestResult* hit_test,
                       gpointer data) {
  CefRefPtr<BrowserImpl> browser(static_cast<BrowserImpl*>(data));
  const char* page_url = webkit_web_view_get_uri(web_view);
  CefRefPtr<CefContextMenuParams> params = new ContextMenuParamsImpl(
      hit_test, webkit_context_menu_get_event(menu), page_url ? page_url : "");
  CefRefPtr<MenuModelImpl> model = new MenuModelImpl(menu);
  WkContextMenuHost host(browser.get(), menu, *model);
  core::RunContextMenu(browser.get(), browser->GetMainFrame(), params,
                       model.get(), host);
  // WebKit shows its menu only when the runtime is to show one.
  return !host.shows_runtime_menu();
}

}  // namespace

void ConnectContextMenu(BrowserImpl* browser) {
  g_signal_connect(browser->web_view(), "context-menu",
                   G_CALLBACK(OnContextMenu), browser);
  g_signal_connect(browser->web_view(), "context-menu-dismissed",
                   G_CALLBACK(OnContextMenuDismissed), browser);
}

}  // namespace wk
