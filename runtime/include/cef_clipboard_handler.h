// The desktop's clipboards as a page reaches them: what leaves the page for
// them, and what is pasted from them into the page. The client may close
// either way before anything crosses.

#ifndef CEF_INCLUDE_CEF_CLIPBOARD_HANDLER_H_
#define CEF_INCLUDE_CEF_CLIPBOARD_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/internal/cef_types.h"

class CefClipboardHandler : public virtual CefBaseRefCounted {
 public:
  using ClipboardType = cef_clipboard_type_t;

  // UI thread, when something of the page is about to reach the desktop's
  // `type`: its copy or cut, a script's write, text selected in it (the
  // selection). True refuses: the clipboard gets nothing of the page, and
  // the page's own copy events still run. An engine that cannot tell which
  // page wrote asks the client of every open browser.
  virtual bool OnClipboardWrite(CefRefPtr<CefBrowser> browser,
                                ClipboardType type) {
    return false;
  }

  // UI thread, before what the desktop's `type` holds is pasted into the
  // page: a paste key, the middle button. True refuses: the page gets
  // nothing of it; the key or button that asked does not reach the page.
  virtual bool OnClipboardRead(CefRefPtr<CefBrowser> browser,
                               ClipboardType type) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_CLIPBOARD_HANDLER_H_
