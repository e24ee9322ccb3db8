#include "runtime/webkit/context_menu.h"

#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/context_menu_params_impl.h"
#include "runtime/webkit/frame_impl.h"
#include "runtime/webkit/menu_model_impl.h"

namespace wk {

namespace {

// Handed to a client that shows a menu of its own; WebKit's menu is not
// shown then, so picking a command has nothing to run.
class RunContextMenuCallback : public CefRunContextMenuCallback {
 public:
  RunContextMenuCallback() = default;
  RunContextMenuCallback(const RunContextMenuCallback&) = delete;
  RunContextMenuCallback& operator=(const RunContextMenuCallback&) = delete;

  void Continue(int command_id, cef_event_flags_t event_flags) override {}
  void Cancel() override {}

 private:
  IMPLEMENT_REFCOUNTING(RunContextMenuCallback);
};

gboolean OnContextMenu(WebKitWebView* web_view,
                       WebKitContextMenu* menu,
                       WebKitHitTestResult* hit_test,
                       gpointer data) {
  CefRefPtr<BrowserImpl> browser(static_cast<BrowserImpl*>(data));
  CefRefPtr<CefContextMenuHandler> handler = browser->ContextMenuHandler();
  if (!handler)
    return FALSE;
  const char* page_url = webkit_web_view_get_uri(web_view);
  CefRefPtr<CefContextMenuParams> params = new ContextMenuParamsImpl(
      hit_test, webkit_context_menu_get_event(menu), page_url ? page_url : "");
  CefRefPtr<MenuModelImpl> model = new MenuModelImpl(menu);
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();

  handler->OnBeforeContextMenu(browser, frame, params, model.get());
  // An empty model shows nothing, whatever was clicked.
  if (model->GetCount() == 0 || !browser->IsOpen())
    return TRUE;
  if (handler->RunContextMenu(browser, frame, params, model.get(),
                              new RunContextMenuCallback())) {
    return TRUE;
  }
  model->ApplyTo(menu, [browser, frame, params, handler](int command_id) {
    handler->OnContextMenuCommand(browser, frame, params, command_id,
                                  EVENTFLAG_NONE);
  });
  return FALSE;
}

}  // namespace

void ConnectContextMenu(BrowserImpl* browser) {
  g_signal_connect(browser->web_view(), "context-menu",
                   G_CALLBACK(OnContextMenu), browser);
}

}  // namespace wk
