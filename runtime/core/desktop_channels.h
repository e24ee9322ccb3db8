// What crosses between a page and the rest of the desktop without asking
// the page's permission: drags into and out of the browser, and the
// desktop's clipboards. The engine reports a crossing before it happens;
// the client's drag or clipboard handler decides, once, on the UI thread,
// and the engine carries out the answer. Without a handler everything
// crosses, as the engine does by itself.

#ifndef TESSERA_RUNTIME_CORE_DESKTOP_CHANNELS_H_
#define TESSERA_RUNTIME_CORE_DESKTOP_CHANNELS_H_

#include <string>
#include <vector>

#include "include/internal/cef_types.h"

namespace core {

class Browser;

// What a drag offers. An engine that learns only the kinds of data leaves
// the data itself empty, and one that learns nothing leaves all of it so.
struct DragContents {
  bool is_link = false;
  bool is_fragment = false;
  bool is_file = false;
  std::string link_url;
  std::string text;
  std::vector<std::string> file_paths;
};

// "clipboard" or "selection", as records and traces name `type`.
const char* ClipboardName(cef_clipboard_type_t type);

// A drag entering the browser from outside: true when the client refuses
// it. A refused drag must reach neither the page nor the engine's own drop
// handling.
bool RefuseDrag(Browser& browser,
                const DragContents& contents,
                cef_drag_operations_mask_t allowed);

// A drag the page starts: true when the client keeps it inside the browser,
// so that nothing of it may be dropped on another program.
bool KeepDragInside(Browser& browser,
                    const DragContents& contents,
                    cef_drag_operations_mask_t allowed);

// Something of the page is about to reach the desktop's `type`: true when
// the client refuses, and the clipboard must get nothing of it.
bool RefuseClipboardWrite(Browser& browser, cef_clipboard_type_t type);

// What the desktop's `type` holds is about to be pasted into the page: true
// when the client refuses, and the page must get nothing of it.
bool RefuseClipboardRead(Browser& browser, cef_clipboard_type_t type);

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_DESKTOP_CHANNELS_H_
