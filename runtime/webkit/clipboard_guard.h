// The desktop's clipboards as one browser's page reaches them. WebKit writes
// them from the page (a copy or cut, a script's write, and the X11 primary
// selection whenever text is selected) with nothing a client could refuse
// it by, and pastes the primary selection on the middle button. The guard
// puts both to the client through the runtime core.

#ifndef TESSERA_RUNTIME_WEBKIT_CLIPBOARD_GUARD_H_
#define TESSERA_RUNTIME_WEBKIT_CLIPBOARD_GUARD_H_

#include <gtk/gtk.h>

namespace wk {

class BrowserImpl;

class ClipboardGuard {
 public:
  explicit ClipboardGuard(BrowserImpl* browser);
  ~ClipboardGuard();
  ClipboardGuard(const ClipboardGuard&) = delete;
  ClipboardGuard& operator=(const ClipboardGuard&) = delete;

 private:
  static void OnClipboardChanged(GdkClipboard* clipboard, gpointer self);
  static gboolean OnWebViewEvent(GtkEventControllerLegacy* controller,
                                 GdkEvent* event,
                                 gpointer self);

  BrowserImpl* const browser_;
  GdkClipboard* const copy_paste_;
  GdkClipboard* const selection_;
  GtkWidget* const web_view_;
  GtkEventController* const middle_button_;
  // The middle button's press was refused: its release goes nowhere either.
  bool middle_button_refused_ = false;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_CLIPBOARD_GUARD_H_
