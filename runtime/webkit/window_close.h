// Closing a top-level window of the engine: the window system's requests
// to close it, also those GTK drops, and the dialogs it has on show.

#ifndef TESSERA_RUNTIME_WEBKIT_WINDOW_CLOSE_H_
#define TESSERA_RUNTIME_WEBKIT_WINDOW_CLOSE_H_

#include <gtk/gtk.h>

namespace wk {

// While a modal dialog is on show (a print dialog, a file chooser), GTK
// ignores the window system's request to close any other window: a window
// manager's close of the browser's window would do nothing. Once called,
// every such request for a window the engine owns reaches the window's
// close request all the same, once; the requests GTK passes on arrive as
// before. UI thread; calls after the first change nothing.
void WatchDroppedCloseRequests();

// A close request of `window` arrived through GTK.
void OnCloseRequestArrived(GtkWindow* window);

// Dismisses every window on show for `window` (transient for it, or for
// one of those), innermost first: a dialog answers as its Cancel button
// would, any other window closes as its close button would.
void CloseDialogsOf(GtkWindow* window);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_WINDOW_CLOSE_H_
