// A context menu's items as the client sees and changes them, made from
// WebKit's menu and written back into it.

#ifndef TESSERA_RUNTIME_WEBKIT_MENU_MODEL_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_MENU_MODEL_IMPL_H_

#include <functional>
#include <string>
#include <vector>

#include <webkit/webkit.h>

#include "include/cef_menu_model.h"

namespace wk {

class MenuModelImpl : public CefMenuModel {
 public:
  // Runs a command that the client added to the menu when the user picks it.
  using CommandRunner = std::function<void(int command_id)>;

  // The items of `menu`, WebKit's command ids being its stock actions.
  explicit MenuModelImpl(WebKitContextMenu* menu);
  MenuModelImpl(const MenuModelImpl&) = delete;
  MenuModelImpl& operator=(const MenuModelImpl&) = delete;

  // CefMenuModel:
  bool IsSubMenu() override { return false; }
  bool Clear() override;
  size_t GetCount() override { return items_.size(); }
  bool AddSeparator() override;
  bool AddItem(int command_id, const CefString& label) override;
  bool Remove(int command_id) override;
  int GetCommandIdAt(size_t index) override;
  CefString GetLabelAt(size_t index) override;

  // Makes `menu` show this model's items, in order.
  void ApplyTo(WebKitContextMenu* menu, const CommandRunner& run_command);

 private:
  struct Item {
    int command_id = 0;
    std::string label;
    // WebKit's own item, referenced; null for one the client added.
    WebKitContextMenuItem* webkit_item = nullptr;
    bool separator = false;
  };

  ~MenuModelImpl() override;

  std::vector<Item> items_;

  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_MENU_MODEL_IMPL_H_
