// Key events into a sim browser, UI thread: the keyboard handler's
// OnPreKeyEvent (true consumes the event before the page), the page (which
// leaves it unhandled unless its script handles keys), the keyboard
// handler's OnKeyEvent, the Views window delegate's OnKeyEvent, and last
// the runtime's own handling of the key.

#ifndef TESSERA_RUNTIME_SIM_KEYBOARD_H_
#define TESSERA_RUNTIME_SIM_KEYBOARD_H_

#include "include/internal/cef_types.h"

namespace sim {

class BrowserImpl;

void DeliverKeyEvent(BrowserImpl* browser, const CefKeyEvent& event);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_KEYBOARD_H_
