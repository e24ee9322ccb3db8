// GDK key values as Windows virtual-key codes and event flags.

#ifndef TESSERA_RUNTIME_WEBKIT_KEY_CODES_H_
#define TESSERA_RUNTIME_WEBKIT_KEY_CODES_H_

#include <cstdint>

#include <gdk/gdk.h>

namespace wk {

// The virtual-key code of the key that produces `keyval` at level 0 (so a
// shifted key keeps its code), or 0 for a key without one.
int WindowsKeyCodeFromKeyval(guint keyval);

// The flags of the modifiers held, from a GDK modifier state.
uint32_t EventFlagsFromState(GdkModifierType state);

// The flag a modifier key itself stands for (with its side), or 0.
uint32_t OwnModifierFlags(guint keyval);

bool IsKeypadKeyval(guint keyval);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_KEY_CODES_H_
