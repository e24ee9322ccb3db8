/*
 * Keeps a context menu as one ordered vector, filled through Append and then edited and read by
 * the client.
 */
#include "runtime/common/menu_model_impl.h"

#include <algorithm>
#include <utility>

namespace cef_runtime {

bool MenuModelImpl::IsSubMenu() {
  return false;
}

bool MenuModelImpl::Clear() {
  items_.clear();
  return true;
}

size_t MenuModelImpl::GetCount() {
  return items_.size();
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
  item.label = label;
  items_.push_back(std::move(item));
  return true;
}

bool MenuModelImpl::Remove(int command_id) {
  // A client asking for kSeparatorId must not take the menu's structure
  // apart one separator at a time.
  const auto it =
      std::find_if(items_.begin(), items_.end(), [&](const Item& item) {
        return !item.separator && item.command_id == command_id;
      });
  if (it == items_.end())
    return false;
  // Only the first match goes: of two items sharing an id, the later one stays.
  items_.erase(it);
  return true;
}

// The -1 given past the end is also a separator's id; GetCount tells the two apart.
int MenuModelImpl::GetCommandIdAt(size_t index) {
  return index < items_.size() ? items_[index].command_id : -1;
}

CefString MenuModelImpl::GetLabelAt(size_t index) {
  return index < items_.size() ? items_[index].label : CefString();
}

void MenuModelImpl::Append(Item item) {
  // Overwrites whatever id and label came with a separator, so that it matches an entry from
  // AddSeparator; the engine item stays.
  if (item.separator) {
    item.command_id = kSeparatorId;
    item.label = CefString();
  }
  items_.push_back(std::move(item));
}

}  // namespace cef_runtime
