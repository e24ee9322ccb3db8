// Key events of a browser's top-level window, before and after the page.
//
// A controller in the window's capture phase sees a key before the web view
// does and asks the client's OnPreKeyEvent; a consumed key never reaches the
// page. WebKit hands the keys the page left unhandled back to GTK, which
// sends that same event through the window once more: the capture pass lets
// it by, and the bubble pass asks the client's OnKeyEvent, then the Views
// window delegate's. A key that would paste the desktop's clipboard into the
// page is put to the client's clipboard handler as well.

#ifndef TESSERA_RUNTIME_WEBKIT_KEYBOARD_HOOKS_H_
#define TESSERA_RUNTIME_WEBKIT_KEYBOARD_HOOKS_H_

#include <deque>

#include <gtk/gtk.h>

#include "include/internal/cef_types.h"

namespace wk {

class BrowserImpl;
class TopLevelWindow;

class KeyboardHooks {
 public:
  KeyboardHooks(BrowserImpl* browser, TopLevelWindow* window);
  ~KeyboardHooks();
  KeyboardHooks(const KeyboardHooks&) = delete;
  KeyboardHooks& operator=(const KeyboardHooks&) = delete;

 private:
  static gboolean OnCaptureEvent(GtkEventControllerLegacy* controller,
                                 GdkEvent* event,
                                 gpointer self);
  static gboolean OnBubbleEvent(GtkEventControllerLegacy* controller,
                                GdkEvent* event,
                                gpointer self);

  // Whether the event is meant for this browser's web view.
  bool IsForBrowser() const;
  bool BeforePage(GdkEvent* event);
  // A paste key whose paste the client refuses: the key goes no further.
  bool PasteRefused(GdkEvent* event);
  bool AfterPage(GdkEvent* event);
  // True for an event that went through the capture pass already.
  bool SeenBefore(GdkEvent* event) const;
  void Remember(GdkEvent* event);

  BrowserImpl* const browser_;
  GtkWidget* window_;
  GtkEventController* capture_;
  GtkEventController* bubble_;
  // The last key events of the capture pass, referenced so that their
  // addresses stay theirs.
  std::deque<GdkEvent*> seen_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_KEYBOARD_HOOKS_H_
