// Right clicks into a sim browser, UI thread: the runtime builds the
// parameters and the menu it would show for what was clicked, the context
// menu handler's OnBeforeContextMenu may change the menu, an empty menu is
// not shown, and otherwise RunContextMenu decides whether the client or
// the runtime shows it.

#ifndef TESSERA_RUNTIME_SIM_CONTEXT_MENU_H_
#define TESSERA_RUNTIME_SIM_CONTEXT_MENU_H_

#include "cef_sim_script.h"

namespace sim {

class BrowserImpl;

void RunRightClick(BrowserImpl* browser, const RightClick& click);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_CONTEXT_MENU_H_
