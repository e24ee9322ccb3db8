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
#include "runtime/webkit/root_follower.h"

namespace wk {

class BrowserImpl;

class KeyboardHooks {
 public:
  explicit KeyboardHooks(BrowserImpl* browser);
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
  GtkEventController* const capture_;
  GtkEventController* const bubble_;
  // Keeps the controllers on the window that holds the web view.
  const RootFollower follower_;
  // The last key events of the capture pass, referenced so that their
  // addresses stay theirs.
  std::deque<GdkEvent*> seen_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_KEYBOARD_HOOKS_H_
