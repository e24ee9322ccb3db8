// The runtime's UI thread: the thread that called CefInitialize. It runs the
// GLib default main context, so GTK and WebKit are only touched there.

#ifndef TESSERA_RUNTIME_WEBKIT_UI_THREAD_H_
#define TESSERA_RUNTIME_WEBKIT_UI_THREAD_H_

#include <functional>

#include <glib-object.h>

namespace wk {

// Makes the calling thread the UI thread.
void BindUiThread();
bool OnUiThread();

// Runs `task` on the UI thread once its main loop gets to it, never inside
// the caller. Callable from any thread.
void PostUiTask(std::function<void()> task);

// Drops a reference to a GTK or WebKit object on the UI thread; a runtime
// object may be released last on the IO thread.
void UnrefOnUiThread(gpointer object);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_UI_THREAD_H_
