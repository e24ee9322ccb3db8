// The items of a context menu before the runtime shows it.

#ifndef CEF_INCLUDE_CEF_MENU_MODEL_H_
#define CEF_INCLUDE_CEF_MENU_MODEL_H_

#include <cstddef>

#include "include/cef_base.h"
#include "include/internal/cef_string.h"

class CefMenuModel : public virtual CefBaseRefCounted {
 public:
  virtual bool IsSubMenu() = 0;
  // Removes every item; the runtime shows no menu for an empty model.
  virtual bool Clear() = 0;
  virtual size_t GetCount() = 0;
  virtual bool AddSeparator() = 0;
  virtual bool AddItem(int command_id, const CefString& label) = 0;
  virtual bool Remove(int command_id) = 0;
  virtual int GetCommandIdAt(size_t index) = 0;
  virtual CefString GetLabelAt(size_t index) = 0;
};

#endif  // CEF_INCLUDE_CEF_MENU_MODEL_H_
