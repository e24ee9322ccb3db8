#include "runtime/webkit/paste_keys.h"

#include <vector>

namespace wk {

namespace {

// Read off a text view's own shortcuts, so that they are the ones WebKit's
// helper text view reacts to, whatever GTK's key theme binds.
std::vector<GtkShortcutTrigger*> TextViewPasteTriggers() {
  std::vector<GtkShortcutTrigger*> triggers;
  GtkWidget* text_view = GTK_WIDGET(g_object_ref_sink(gtk_text_view_new()));
  GListModel* controllers = gtk_widget_observe_controllers(text_view);
  for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
    GObject* controller = G_OBJECT(g_list_model_get_item(controllers, i));
    if (GTK_IS_SHORTCUT_CONTROLLER(controller)) {
      GListModel* shortcuts = G_LIST_MODEL(controller);
      for (guint j = 0; j < g_list_model_get_n_items(shortcuts); ++j) {
        auto* shortcut = GTK_SHORTCUT(g_list_model_get_item(shortcuts, j));
        GtkShortcutAction* action = gtk_shortcut_get_action(shortcut);
        if (GTK_IS_SIGNAL_ACTION(action) &&
            g_str_equal(
                gtk_signal_action_get_signal_name(GTK_SIGNAL_ACTION(action)),
                "paste-clipboard")) {
          triggers.push_back(GTK_SHORTCUT_TRIGGER(
              g_object_ref(gtk_shortcut_get_trigger(shortcut))));
        }
        g_object_unref(shortcut);
      }
    }
    g_object_unref(controller);
  }
  g_object_unref(controllers);
  g_object_unref(text_view);
  // WebKit's own binding for pasting as plain text.
  triggers.push_back(gtk_shortcut_trigger_parse_string("<Control><Shift>v"));
  return triggers;
}

}  // namespace

bool IsPasteKey(GdkEvent* key_press) {
  static const std::vector<GtkShortcutTrigger*> triggers =
      TextViewPasteTriggers();
  for (GtkShortcutTrigger* trigger : triggers) {
    if (gtk_shortcut_trigger_trigger(trigger, key_press, FALSE) ==
        GDK_KEY_MATCH_EXACT) {
      return true;
    }
  }
  return false;
}

}  // namespace wk
