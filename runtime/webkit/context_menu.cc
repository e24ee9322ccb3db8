#include "runtime/webkit/context_menu.h"

#include <string>
#include <utility>

#include "runtime/common/context_menu_params_impl.h"
#include "runtime/common/menu_model_impl.h"
#include "runtime/core/context_menu.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/frame_impl.h"
#include "runtime/webkit/ui_thread.h"

namespace wk {

namespace {

using cef_runtime::ContextMenuParamsImpl;
using cef_runtime::MenuModelImpl;

std::string Text(const char* text) {
  return text ? text : "";
}

// What `hit_test` found under the pointer of `event` (the pointer event that
// asked for the menu, or null). WebKit reports that there is a selection,
// not its text, so the selection's text stays empty.
ContextMenuParamsImpl::Values ParamsOf(WebKitHitTestResult* hit_test,
                                       GdkEvent* event,
                                       const char* page_url) {
  ContextMenuParamsImpl::Values values;
  values.page_url = Text(page_url);
  double x = 0;
  double y = 0;
  if (event && gdk_event_get_position(event, &x, &y)) {
    values.x = static_cast<int>(x);
    values.y = static_cast<int>(y);
  }
  int flags = CM_TYPEFLAG_PAGE;
  if (webkit_hit_test_result_context_is_link(hit_test)) {
    flags |= CM_TYPEFLAG_LINK;
    values.link_url = Text(webkit_hit_test_result_get_link_uri(hit_test));
  }
  if (webkit_hit_test_result_context_is_image(hit_test)) {
    flags |= CM_TYPEFLAG_MEDIA;
    values.source_url = Text(webkit_hit_test_result_get_image_uri(hit_test));
  } else if (webkit_hit_test_result_context_is_media(hit_test)) {
    flags |= CM_TYPEFLAG_MEDIA;
    values.source_url = Text(webkit_hit_test_result_get_media_uri(hit_test));
  }
  if (webkit_hit_test_result_context_is_selection(hit_test))
    flags |= CM_TYPEFLAG_SELECTION;
  if (webkit_hit_test_result_context_is_editable(hit_test)) {
    flags |= CM_TYPEFLAG_EDITABLE;
    values.editable = true;
  }
  values.type_flags = flags;
  return values;
}

// Items WebKit made for its own actions have no command id of their own.
constexpr int kFirstCustomCommandId = 26500;

std::string LabelOf(WebKitContextMenuItem* item) {
  if (GAction* action = webkit_context_menu_item_get_gaction(item))
    return g_action_get_name(action);
  GEnumClass* actions = static_cast<GEnumClass*>(
      g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  const GEnumValue* value = g_enum_get_value(
      actions, webkit_context_menu_item_get_stock_action(item));
  std::string label = value ? value->value_nick : "";
  g_type_class_unref(actions);
  return label;
}

// The items of `menu`, WebKit's command ids being its stock actions; each
// holds WebKit's item, so that the menu shown keeps what WebKit made.
CefRefPtr<MenuModelImpl> ModelOf(WebKitContextMenu* menu) {
  CefRefPtr<MenuModelImpl> model = new MenuModelImpl();
  int index = 0;
  for (GList* node = webkit_context_menu_get_items(menu); node;
       node = node->next, ++index) {
    auto* webkit_item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
    MenuModelImpl::Item item;
    // The model may be released last on the IO thread.
    item.engine_item =
        MenuModelImpl::EngineItem(g_object_ref(webkit_item), UnrefOnUiThread);
    item.separator = webkit_context_menu_item_is_separator(webkit_item);
    const WebKitContextMenuAction action =
        webkit_context_menu_item_get_stock_action(webkit_item);
    item.command_id = action == WEBKIT_CONTEXT_MENU_ACTION_CUSTOM
                          ? kFirstCustomCommandId + index
                          : static_cast<int>(action);
    if (!item.separator)
      item.label = LabelOf(webkit_item);
    model->Append(std::move(item));
  }
  return model;
}

void RunCommand(GSimpleAction* action, GVariant* parameter, gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
}

void DeleteCommand(gpointer data, GClosure*) {
  delete static_cast<std::function<void()>*>(data);
}

// Makes `menu` show the model's items, in order; `run_command` runs a
// command the client added when the user picks it.
void ShowModelIn(const MenuModelImpl& model,
                 WebKitContextMenu* menu,
                 const std::function<void(int command_id)>& run_command) {
  webkit_context_menu_remove_all(menu);
  for (const MenuModelImpl::Item& item : model.items()) {
    if (item.engine_item) {
      webkit_context_menu_append(
          menu, static_cast<WebKitContextMenuItem*>(item.engine_item.get()));
    } else if (item.separator) {
      webkit_context_menu_append(menu,
                                 webkit_context_menu_item_new_separator());
    } else {
      const std::string name =
          "tessera-command-" + std::to_string(item.command_id);
      GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
      g_signal_connect_data(
          action, "activate", G_CALLBACK(RunCommand),
          new std::function<void()>(
              [run_command, id = item.command_id] { run_command(id); }),
          DeleteCommand, GConnectFlags(0));
      webkit_context_menu_append(
          menu, webkit_context_menu_item_new_from_gaction(
                    G_ACTION(action), item.label.ToString().c_str(), nullptr));
      g_object_unref(action);
    }
  }
}

// WebKit's own menu, shown once the signal handler lets it be.
class WkContextMenuHost : public core::ContextMenuHost {
 public:
  WkContextMenuHost(BrowserImpl* browser,
                    WebKitContextMenu* menu,
                    const MenuModelImpl& model)
      : browser_(browser), menu_(menu), model_(model) {}

  bool shows_runtime_menu() const { return shows_runtime_menu_; }

  void ShowRuntimeMenu(std::function<void(int command_id)> on_command,
                       std::function<void()> on_dismissed) override {
    shows_runtime_menu_ = true;
    ShowModelIn(model_, menu_, on_command);
    browser_->set_menu_dismissal(std::move(on_dismissed));
  }

 private:
  BrowserImpl* const browser_;
  WebKitContextMenu* const menu_;
  const MenuModelImpl& model_;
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
  CefRefPtr<CefContextMenuParams> params = new ContextMenuParamsImpl(
      ParamsOf(hit_test, webkit_context_menu_get_event(menu),
               webkit_web_view_get_uri(web_view)));
  CefRefPtr<MenuModelImpl> model = ModelOf(menu);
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
