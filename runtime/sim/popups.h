// The simulated page's and runtime's requests for new browsers, handed to
// the runtime core. UI thread only.

#ifndef TESSERA_RUNTIME_SIM_POPUPS_H_
#define TESSERA_RUNTIME_SIM_POPUPS_H_

#include "cef_sim_script.h"

namespace sim {

class BrowserImpl;
class FrameImpl;

void RequestPopup(FrameImpl* frame, const PopupRequest& popup);
void ShowDevTools(BrowserImpl* browser);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_POPUPS_H_
