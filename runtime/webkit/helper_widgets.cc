#include "runtime/webkit/helper_widgets.h"

#include <gtk/gtk.h>

namespace wk {

namespace {

// A text widget's actions that pop a menu up over its window: its context
// menu (the Menu key, Shift+F10) and the emoji chooser (Control+period).
// Run from the helper they open Cut, Copy and Paste over the page, outside
// the runtime's context-menu protocol, and take the keyboard with them.
constexpr const char* kMenuActions[] = {"menu.popup", "misc.insert-emoji"};

bool HasAction(GtkWidget* widget, const char* name) {
  GtkWidgetClass* widget_class = GTK_WIDGET_GET_CLASS(widget);
  GType owner;
  const char* action;
  const GVariantType* parameter_type;
  const char* property;
  for (guint i = 0; gtk_widget_class_query_action(
           widget_class, i, &owner, &action, &parameter_type, &property);
       ++i) {
    if (g_str_equal(action, name))
      return true;
  }
  return false;
}

}  // namespace

void KeepHelpersOutOfReach(WebKitWebView* web_view) {
  for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(web_view));
       child; child = gtk_widget_get_next_sibling(child)) {
    if (GTK_IS_NATIVE(child))
      continue;
    // The end of the page's focus chain would otherwise move the keyboard
    // focus into the helper, out of the page's reach until a click.
    gtk_widget_set_focusable(child, FALSE);
    for (const char* action : kMenuActions) {
      if (HasAction(child, action))
        gtk_widget_action_set_enabled(child, action, FALSE);
    }
  }
}

}  // namespace wk
