// The items of a context menu that the runtime is about to show.

#ifndef TESSERA_RUNTIME_SIM_MENU_MODEL_IMPL_H_
#define TESSERA_RUNTIME_SIM_MENU_MODEL_IMPL_H_

#include <string>
#include <vector>

#include "include/cef_menu_model.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class MenuModelImpl : public CefMenuModel,
                      public Tracked<ObjectKind::kMenuModel> {
 public:
  MenuModelImpl() = default;
  MenuModelImpl(const MenuModelImpl&) = delete;
  MenuModelImpl& operator=(const MenuModelImpl&) = delete;

  // CefMenuModel (UI thread):
  bool IsSubMenu() override;
  bool Clear() override;
  size_t GetCount() override;
  bool AddSeparator() override;
  bool AddItem(int command_id, const CefString& label) override;
  bool Remove(int command_id) override;
  int GetCommandIdAt(size_t index) override;
  CefString GetLabelAt(size_t index) override;

  // The labels in order, "-" for a separator.
  std::vector<std::string> Labels() const;

 private:
  struct Item {
    // kSeparator for a separator.
    int command_id;
    CefString label;
  };
  static constexpr int kSeparator = -1;

  ~MenuModelImpl() override = default;

  std::vector<Item> items_;

  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_MENU_MODEL_IMPL_H_
