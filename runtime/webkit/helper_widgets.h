// WebKit's own widgets inside a web view, chief among them the hidden text
// view through which it learns GTK's editing key bindings: every key the
// page gets is also handed to it. They are helpers, never a part of the
// page a user can reach.

#ifndef TESSERA_RUNTIME_WEBKIT_HELPER_WIDGETS_H_
#define TESSERA_RUNTIME_WEBKIT_HELPER_WIDGETS_H_

#include <webkit/webkit.h>

namespace wk {

// Makes the web view the one widget of the page that takes the keyboard
// focus, and keeps its helpers from opening menus of their own. Popups
// WebKit shows for the page (a <select>'s list, its context menu) are not
// helpers and keep working.
void KeepHelpersOutOfReach(WebKitWebView* web_view);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_HELPER_WIDGETS_H_
