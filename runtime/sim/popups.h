// New windows that pages and the runtime ask for. UI thread only.
//
// A popup request goes to the life span handler's OnBeforePopup; unless it
// cancels, a popup browser is created. When the opener is hosted in a
// browser view, the popup gets a browser view of its own: the opener's
// view delegate is asked GetDelegateForPopupBrowserView, then
// OnPopupBrowserViewCreated, and when that returns false the runtime puts
// the view into a window of its own. A native opener's popup gets a native
// window made from the window information the handler left.

#ifndef TESSERA_RUNTIME_SIM_POPUPS_H_
#define TESSERA_RUNTIME_SIM_POPUPS_H_

#include "cef_sim_script.h"

namespace sim {

class BrowserImpl;
class FrameImpl;

void RequestPopup(FrameImpl* frame, const PopupRequest& popup);
// The runtime's developer tools for `browser`: OnBeforeDevToolsPopup, then
// a popup browser as above.
void ShowDevTools(BrowserImpl* browser);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_POPUPS_H_
