// The keys that paste the desktop's clipboard into the page: those GTK's
// text widgets bind to pasting (Shift+Insert, Shift+KP_Insert, Control+V
// with GTK's own key theme), which WebKit's key-binding helper turns into
// its paste command, and WebKit's own Control+Shift+V. UI thread only.

#ifndef TESSERA_RUNTIME_WEBKIT_PASTE_KEYS_H_
#define TESSERA_RUNTIME_WEBKIT_PASTE_KEYS_H_

#include <gtk/gtk.h>

namespace wk {

bool IsPasteKey(GdkEvent* key_press);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_PASTE_KEYS_H_
