// Key events of the window that holds a browser's web view, before and
// after the page.
//
// A controller in that window's capture phase sees a key before the web
// view does and hands it to the core's key protocol (runtime/core/keys.h);
// a consumed key never reaches the page. WebKit hands the keys the page
// left unhandled back to GTK, which sends that same event through the
// window once more: the capture pass lets it by, and the bubble pass hands
// it to the protocol's second half. The controllers follow the web view
// from window to window (a Views browser view moved to another window), so
// that no window shows the page with its keys out of the client's reach. A
// key that would paste the desktop's clipboard into the page is put to the
// client's clipboard handler as well.

#ifndef TESSERA_RUNTIME_WEBKIT_KEYBOARD_HOOKS_H_
#define TESSERA_RUNTIME_WEBKIT_KEYBOARD_HOOKS_H_

#include <deque>

#include <gtk/gtk.h>

#include "include/internal/cef_types.h"

namespace wk {

class BrowserImpl;

class KeyboardHooks {
 public:
  explicit KeyboardHooks(BrowserImpl* browser);
  ~KeyboardHooks();
  KeyboardHooks(const KeyboardHooks&) = delete;
  KeyboardHooks& operator=(const KeyboardHooks&) = delete;

 private:
  static void OnRootChanged(GObject* web_view, GParamSpec*, gpointer self);
  static gboolean OnCaptureEvent(GtkEventControllerLegacy* controller,
                                 GdkEvent* event,
                                 gpointer self);
  static gboolean OnBubbleEvent(GtkEventControllerLegacy* controller,
                                GdkEvent* event,
                                gpointer self);

  // Moves the controllers to the window the web view is in now, if any.
  void Attach();
  void Detach();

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
  GtkWidget* const web_view_;
  gulong root_handler_ = 0;
  // The window the controllers are in, and the controllers; all null while
  // the web view is in none.
  GtkWidget* window_ = nullptr;
  GtkEventController* capture_ = nullptr;
  GtkEventController* bubble_ = nullptr;
  // The last key events of the capture pass, referenced so that their
  // addresses stay theirs.
  std::deque<GdkEvent*> seen_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_KEYBOARD_HOOKS_H_
