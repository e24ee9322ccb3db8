// Key events into a sim browser, UI thread: the core's key protocol
// (runtime/core/keys.h) around the page, which leaves a key unhandled
// unless its script handles keys, and last the runtime's own handling of
// the key.

#ifndef TESSERA_RUNTIME_SIM_KEYBOARD_H_
#define TESSERA_RUNTIME_SIM_KEYBOARD_H_

#include "include/internal/cef_types.h"

namespace sim {

class BrowserImpl;

// `event` is a native key event (core::NativeKey): a press
// (KEYEVENT_RAWKEYDOWN, followed by its character when it types one), a
// release, a joined press (KEYEVENT_KEYDOWN) or a lone character.
void DeliverKeyEvent(BrowserImpl* browser, const CefKeyEvent& event);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_KEYBOARD_H_
