// Drags the pages start. WebKit starts them on its own, with nothing a
// client could refuse them by: the engine learns of a drag as GTK shows its
// icon, and asks the client of every open browser, since it cannot tell
// which page the drag came from. A drag a client keeps inside can still be
// dropped on the page, but on X11 no other program gets its data: that data
// leaves the process only through the selection XdndSelection, which the
// engine then serves to the process's own windows alone. On Wayland the
// compositor hands the data over, and the engine has no say.

#ifndef TESSERA_RUNTIME_WEBKIT_DRAG_OUT_GUARD_H_
#define TESSERA_RUNTIME_WEBKIT_DRAG_OUT_GUARD_H_

namespace wk {

// Once per process, on the UI thread, once GTK has opened its display.
void WatchDragsOut();

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_DRAG_OUT_GUARD_H_
