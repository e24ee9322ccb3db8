// The context-menu protocol, the same for every engine. UI thread only.
//
// The client's OnBeforeContextMenu sees the runtime's model first; an empty
// model shows nothing. Otherwise the client's RunContextMenu may show a
// menu of its own; when it does not, the runtime shows its menu, runs the
// command the user picks through OnContextMenuCommand and, once the menu
// is gone, tells OnContextMenuDismissed.

#ifndef TESSERA_RUNTIME_CORE_CONTEXT_MENU_H_
#define TESSERA_RUNTIME_CORE_CONTEXT_MENU_H_

#include <functional>

#include "include/cef_context_menu_handler.h"
#include "runtime/core/browser.h"

namespace core {

// The engine's side of one context menu.
class ContextMenuHost {
 public:
  virtual ~ContextMenuHost() = default;

  // The client showed the menu itself.
  virtual void OnShownByClient() {}
  // Shows the runtime's own menu from the model as the client left it;
  // `on_command` runs for a picked command, `on_dismissed` once the menu
  // has gone.
  virtual void ShowRuntimeMenu(std::function<void(int command_id)> on_command,
                               std::function<void()> on_dismissed) = 0;
};

// True when a menu is shown, by the client or by the runtime.
bool RunContextMenu(Browser* browser,
                    CefRefPtr<CefFrame> frame,
                    CefRefPtr<CefContextMenuParams> params,
                    CefRefPtr<CefMenuModel> model,
                    ContextMenuHost& host);

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_CONTEXT_MENU_H_
