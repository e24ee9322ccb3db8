// The runtime's key event for a GDK key press or release.

#ifndef TESSERA_RUNTIME_WEBKIT_KEY_EVENT_H_
#define TESSERA_RUNTIME_WEBKIT_KEY_EVENT_H_

#include <gdk/gdk.h>

#include "include/internal/cef_types.h"

namespace wk {

struct KeyData {
  // What the key produced, modifiers applied.
  guint keyval = 0;
  // What the same key produces with no modifier.
  guint unmodified_keyval = 0;
  // The X hardware keycode.
  guint hardware_keycode = 0;
  // The modifiers held before this event, as X reports them.
  GdkModifierType state = GdkModifierType(0);
};

// `type` is KEYEVENT_RAWKEYDOWN or KEYEVENT_CHAR for a press and
// KEYEVENT_KEYUP for a release. The native key code is the hardware keycode:
// a keysym there would make the letters v, z and { look like the bare codes
// of the key filter's F7, F11 and F12 rows.
CefKeyEvent BuildKeyEvent(cef_key_event_type_t type, const KeyData& key);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_KEY_EVENT_H_
