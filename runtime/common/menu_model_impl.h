// A context menu's items as the client sees and changes them before the
// runtime shows them. UI thread only.

#ifndef TESSERA_RUNTIME_COMMON_MENU_MODEL_IMPL_H_
#define TESSERA_RUNTIME_COMMON_MENU_MODEL_IMPL_H_

#include <memory>
#include <vector>

#include "include/cef_menu_model.h"

namespace cef_runtime {

class MenuModelImpl : public CefMenuModel {
 public:
  // A separator's command id: no command can be run or removed through it.
  static constexpr int kSeparatorId = -1;

  // The engine's own item behind an entry, when the engine's menu made it,
  // so that the menu shown can use it again; released with the entry.
  using EngineItem = std::shared_ptr<void>;

  struct Item {
    int command_id = kSeparatorId;
    CefString label;
    bool separator = false;
    EngineItem engine_item;
  };

  MenuModelImpl() = default;
  MenuModelImpl(const MenuModelImpl&) = delete;
  MenuModelImpl& operator=(const MenuModelImpl&) = delete;

  // CefMenuModel:
  bool IsSubMenu() override;
  bool Clear() override;
  size_t GetCount() override;
  bool AddSeparator() override;
  bool AddItem(int command_id, const CefString& label) override;
  bool Remove(int command_id) override;
  int GetCommandIdAt(size_t index) override;
  CefString GetLabelAt(size_t index) override;

  // An item of the engine's menu, as the engine offers it before the client
  // sees the model.
  void Append(Item item);

  // The items in order, as the client left them.
  const std::vector<Item>& items() const { return items_; }

 protected:
  ~MenuModelImpl() override = default;

 private:
  std::vector<Item> items_;

  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_MENU_MODEL_IMPL_H_
