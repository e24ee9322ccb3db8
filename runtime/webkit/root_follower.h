// Event controllers that belong on the window that holds a widget, kept on
// whichever window holds it now: a Views browser view taken out of its
// window and put into another, or a web view made before it was placed,
// takes them along (`notify::root`).

#ifndef TESSERA_RUNTIME_WEBKIT_ROOT_FOLLOWER_H_
#define TESSERA_RUNTIME_WEBKIT_ROOT_FOLLOWER_H_

#include <vector>

#include <gtk/gtk.h>

namespace wk {

class RootFollower {
 public:
  // Takes a reference to `widget` and to each of `controllers`.
  RootFollower(GtkWidget* widget, std::vector<GtkEventController*> controllers);
  ~RootFollower();
  RootFollower(const RootFollower&) = delete;
  RootFollower& operator=(const RootFollower&) = delete;

  // The window the controllers are on; null while the widget is in none.
  GtkWidget* window() const { return window_; }

 private:
  static void OnRootChanged(GObject* widget, GParamSpec*, gpointer self);

  void Attach();
  void Detach();

  GtkWidget* const widget_;
  const std::vector<GtkEventController*> controllers_;
  gulong root_handler_ = 0;
  GtkWidget* window_ = nullptr;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_ROOT_FOLLOWER_H_
