// Context menus: WebKit's menu and hit test to the client's context menu
// handler, which may change the menu or leave it empty so that none shows.

#ifndef TESSERA_RUNTIME_WEBKIT_CONTEXT_MENU_H_
#define TESSERA_RUNTIME_WEBKIT_CONTEXT_MENU_H_

namespace wk {

class BrowserImpl;

// Connected with `browser` as the data, so that the browser's Detach
// disconnects it.
void ConnectContextMenu(BrowserImpl* browser);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_CONTEXT_MENU_H_
