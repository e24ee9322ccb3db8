#include "runtime/webkit/window_close.h"

#include <set>
#include <vector>

#include "runtime/webkit/top_level_window.h"
#include "runtime/webkit/ui_thread.h"

namespace wk {

namespace {

// The engine's windows whose delete event (the window system's close
// request) GTK has not turned into a close request yet. UI thread only.
std::set<GtkWindow*>& Unanswered() {
  static auto* const windows = new std::set<GtkWindow*>();
  return *windows;
}

TopLevelWindow* EngineWindow(GtkWindow* window) {
  return TopLevelWindow::FromHandle(reinterpret_cast<HWND>(window));
}

// A request GTK did not pass on reaches the window now.
void AnswerDroppedCloseRequest(GtkWindow* window) {
  if (Unanswered().erase(window) == 0)
    return;
  if (TopLevelWindow* top_level = EngineWindow(window))
    top_level->RequestClose();
}

// Runs for every event of every surface, before the surface's handlers:
// GTK's own handler drops a delete event while a modal dialog holds the
// input, and nothing after it sees the event.
gboolean OnSurfaceEvent(GSignalInvocationHint* hint,
                        guint n_values,
                        const GValue* values,
                        gpointer data) {
  auto* event = static_cast<GdkEvent*>(g_value_get_pointer(&values[1]));
  if (!event || gdk_event_get_event_type(event) != GDK_DELETE)
    return TRUE;
  GtkNative* native =
      gtk_native_get_for_surface(GDK_SURFACE(g_value_get_object(&values[0])));
  if (!GTK_IS_WINDOW(native) || !EngineWindow(GTK_WINDOW(native)))
    return TRUE;
  GtkWindow* window = GTK_WINDOW(native);
  // By the time a posted task runs, GTK has handled the event that asked.
  if (Unanswered().insert(window).second)
    PostUiTask([window] { AnswerDroppedCloseRequest(window); });
  return TRUE;
}

bool IsShownFor(GtkWindow* candidate, GtkWindow* window) {
  for (GtkWindow* parent = gtk_window_get_transient_for(candidate); parent;
       parent = gtk_window_get_transient_for(parent)) {
    if (parent == window)
      return true;
  }
  return false;
}

}  // namespace

void WatchDroppedCloseRequests() {
  static bool watching = false;
  if (watching)
    return;
  watching = true;
  // The signal is known once its class is; the class stays for good.
  g_type_class_ref(GDK_TYPE_SURFACE);
  g_signal_add_emission_hook(g_signal_lookup("event", GDK_TYPE_SURFACE), 0,
                             OnSurfaceEvent, nullptr, nullptr);
}

void OnCloseRequestArrived(GtkWindow* window) {
  Unanswered().erase(window);
}

void CloseDialogsOf(GtkWindow* window) {
  // Collected first: each answer changes GTK's list of windows.
  std::vector<GtkWindow*> dialogs;
  GListModel* windows = gtk_window_get_toplevels();
  for (guint i = 0; i < g_list_model_get_n_items(windows); ++i) {
    auto* candidate =
        static_cast<GtkWindow*>(g_list_model_get_item(windows, i));
    if (gtk_widget_get_visible(GTK_WIDGET(candidate)) &&
        IsShownFor(candidate, window)) {
      dialogs.push_back(candidate);
    } else {
      g_object_unref(candidate);
    }
  }
  // GTK lists windows in the order they were made: a dialog's own dialog
  // comes after it.
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    // A dialog's owner destroys it once it has the answer.
    if (GTK_IS_DIALOG(*it))
      gtk_dialog_response(GTK_DIALOG(*it), GTK_RESPONSE_CANCEL);
    else
      gtk_window_close(*it);
    g_object_unref(*it);
  }
}

}  // namespace wk
