/*
 * Takes a snapshot of WebKit's menu into items_, which the edits change alone; a WebKit menu sees
 * nothing of them until ApplyTo empties it and appends the list again. An item that came from
 * WebKit holds a reference from the constructor until Remove, Clear or the destructor passes it to
 * UnrefOnUiThread, and goes back as the same object. One that the client added is just an id and a
 * label until ApplyTo builds its action.
 */
#include "runtime/webkit/menu_model_impl.h"

#include <algorithm>

#include "runtime/webkit/ui_thread.h"

namespace wk {

namespace {

// Items WebKit made for its own actions have no command id of their own.
constexpr int kFirstCustomCommandId = 26500;

// Falls back from the action's name to the nick of the stock action's enum value, and to an empty
// label when the enum has no such value.
std::string LabelOf(WebKitContextMenuItem* item) {
  if (GAction* action = webkit_context_menu_item_get_gaction(item))
    return g_action_get_name(action);
  GEnumClass* actions = static_cast<GEnumClass*>(
      g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  const GEnumValue* value = g_enum_get_value(
      actions, webkit_context_menu_item_get_stock_action(item));
  // Copied into a string before the enum class, which owns the nick, is released.
  std::string label = value ? value->value_nick : "";
  g_type_class_unref(actions);
  return label;
}

void RunCommand(GSimpleAction* action, GVariant* parameter, gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
}

void DeleteCommand(gpointer data, GClosure*) {
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

MenuModelImpl::MenuModelImpl(WebKitContextMenu* menu) {
  int index = 0;
  for (GList* node = webkit_context_menu_get_items(menu); node;
       node = node->next, ++index) {
    auto* webkit_item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
    Item item;
    // This reference keeps the item alive when ApplyTo removes it from the menu before appending
    // it again.
    item.webkit_item = WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(webkit_item));
    item.separator = webkit_context_menu_item_is_separator(webkit_item);
    const WebKitContextMenuAction action =
        webkit_context_menu_item_get_stock_action(webkit_item);
    // The index counts separators too, so a custom item in third place gets 26500 + 2 = 26502.
    item.command_id = action == WEBKIT_CONTEXT_MENU_ACTION_CUSTOM
                          ? kFirstCustomCommandId + index
                          : static_cast<int>(action);
    if (!item.separator)
      item.label = LabelOf(webkit_item);
    items_.push_back(std::move(item));
  }
}

MenuModelImpl::~MenuModelImpl() {
  for (Item& item : items_)
    UnrefOnUiThread(item.webkit_item);
}

bool MenuModelImpl::Clear() {
  for (Item& item : items_)
    UnrefOnUiThread(item.webkit_item);
  items_.clear();
  return true;
}

bool MenuModelImpl::AddSeparator() {
  Item item;
  item.separator = true;
  items_.push_back(std::move(item));
  return true;
}

bool MenuModelImpl::AddItem(int command_id, const CefString& label) {
  Item item;
  item.command_id = command_id;
  item.label = label.ToString();
  items_.push_back(std::move(item));
  return true;
}

bool MenuModelImpl::Remove(int command_id) {
  // Separators are passed over because they carry an id as well, 0 for an added one. Of several
  // items with the same id, the first goes.
  const auto it =
      std::find_if(items_.begin(), items_.end(), [&](const Item& i) {
        return !i.separator && i.command_id == command_id;
      });
  if (it == items_.end())
    return false;
  UnrefOnUiThread(it->webkit_item);
  items_.erase(it);
  return true;
}

int MenuModelImpl::GetCommandIdAt(size_t index) {
  return index < items_.size() ? items_[index].command_id : -1;
}

CefString MenuModelImpl::GetLabelAt(size_t index) {
  return index < items_.size() ? CefString(items_[index].label) : CefString();
}

void MenuModelImpl::ApplyTo(WebKitContextMenu* menu,
                            const CommandRunner& run_command) {
  webkit_context_menu_remove_all(menu);
  for (const Item& item : items_) {
    if (item.webkit_item) {
      webkit_context_menu_append(menu, item.webkit_item);
    } else if (item.separator) {
      webkit_context_menu_append(menu,
                                 webkit_context_menu_item_new_separator());
    } else {
      // Command 7 becomes the action "tessera-command-7".
      const std::string name =
          "tessera-command-" + std::to_string(item.command_id);
      GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
      // The closure owns this heap copy and frees it through DeleteCommand. The lambda holds
      // run_command and the id by value, so a pick still works after the model is gone.
      g_signal_connect_data(
          action, "activate", G_CALLBACK(RunCommand),
          new std::function<void()>(
              [run_command, id = item.command_id] { run_command(id); }),
          DeleteCommand, GConnectFlags(0));
      webkit_context_menu_append(
          menu, webkit_context_menu_item_new_from_gaction(
                    G_ACTION(action), item.label.c_str(), nullptr));
      // The menu item holds its own reference to the action, so the one from creation is dropped
      // here.
      g_object_unref(action);
    }
  }
}

}  // namespace wk
