/*
 * Keeps a set of event controllers on whichever window is the root of a widget. The constructor
 * puts them on the present root and listens for changes; each change takes them off the old window
 * and then puts them on the new one. window_ is set only while the controllers are placed, and it
 * holds a reference, so that Detach can still work on a window the widget has already left.
 */
#include "runtime/webkit/root_follower.h"

#include <utility>

namespace wk {

RootFollower::RootFollower(GtkWidget* widget,
                           std::vector<GtkEventController*> controllers)
    : widget_(GTK_WIDGET(g_object_ref(widget))),
      controllers_(std::move(controllers)) {
  for (GtkEventController* controller : controllers_)
    g_object_ref(controller);
  root_handler_ = g_signal_connect(widget_, "notify::root",
                                   G_CALLBACK(OnRootChanged), this);
  Attach();
}

RootFollower::~RootFollower() {
  // First, so that no root change calls Attach again once Detach has run.
  g_signal_handler_disconnect(widget_, root_handler_);
  Detach();
  for (GtkEventController* controller : controllers_)
    g_object_unref(controller);
  g_object_unref(widget_);
}

// static
void RootFollower::OnRootChanged(GObject* widget, GParamSpec*, gpointer self) {
  auto* follower = static_cast<RootFollower*>(self);
  follower->Detach();
  follower->Attach();
}

void RootFollower::Attach() {
  GtkRoot* root = gtk_widget_get_root(widget_);
  // Without a window as root, window_ stays null and the next Detach does nothing.
  if (!root || !GTK_IS_WINDOW(root))
    return;
  window_ = GTK_WIDGET(g_object_ref(root));
  // The window takes a reference of its own to each.
  for (GtkEventController* controller : controllers_)
    gtk_widget_add_controller(window_,
                              GTK_EVENT_CONTROLLER(g_object_ref(controller)));
}

void RootFollower::Detach() {
  if (!window_)
    return;
  // A window that is being disposed may have dropped its controllers first.
  for (GtkEventController* controller : controllers_) {
    if (gtk_event_controller_get_widget(controller) == window_)
      gtk_widget_remove_controller(window_, controller);
  }
  g_clear_object(&window_);
}

}  // namespace wk
