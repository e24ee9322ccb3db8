/*
 * Keeps a menu as a flat list of command/label pairs in display order. Separators sit in the same
 * list under the reserved command kSeparator, so they count in GetCount and take up an index like
 * any item.
 */
#include "runtime/sim/menu_model_impl.h"

#include <algorithm>

namespace sim {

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
  items_.push_back({kSeparator, CefString()});
  return true;
}

bool MenuModelImpl::AddItem(int command_id, const CefString& label) {
  items_.push_back({command_id, label});
  return true;
}

// Removes the first match only; a second item with the same command stays. The result is false
// when nothing matched.
bool MenuModelImpl::Remove(int command_id) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& item) {
    return item.command_id == command_id;
  });
  if (it == items_.end())
    return false;
  items_.erase(it);
  return true;
}

int MenuModelImpl::GetCommandIdAt(size_t index) {
  // An index past the end is answered with -1, and with an empty label in GetLabelAt.
  return index < items_.size() ? items_[index].command_id : -1;
}

CefString MenuModelImpl::GetLabelAt(size_t index) {
  return index < items_.size() ? items_[index].label : CefString();
}

std::vector<std::string> MenuModelImpl::Labels() const {
  std::vector<std::string> labels;
  for (const Item& item : items_)
    labels.push_back(item.command_id == kSeparator ? "-"
                                                   : item.label.ToString());
  return labels;
}

}  // namespace sim
