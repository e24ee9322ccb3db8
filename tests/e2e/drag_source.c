/* A window from which a file can be dragged, as from a file manager: the
 * whole window is a drag source offering the file named on the command line
 * (as a GFile, which GTK offers as text/uri-list and a file list). The
 * end-to-end tests drag from it with the pointer.
 * Usage: drag_source FILE */

#include <gtk/gtk.h>

static GdkContentProvider* Prepare(GtkDragSource* source,
                                   double x,
                                   double y,
                                   gpointer path) {
  GFile* file = g_file_new_for_path(path);
  GdkContentProvider* provider =
      gdk_content_provider_new_typed(G_TYPE_FILE, file);
  g_object_unref(file);
  return provider;
}

static void Activate(GtkApplication* app, gpointer path) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "tessera drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 240, 240);
  GtkWidget* label = gtk_label_new("drag me");
  GtkDragSource* source = gtk_drag_source_new();
  gtk_drag_source_set_actions(source, GDK_ACTION_COPY);
  g_signal_connect(source, "prepare", G_CALLBACK(Prepare), path);
  gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(source));
  gtk_window_set_child(GTK_WINDOW(window), label);
  gtk_window_present(GTK_WINDOW(window));
}

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  GtkApplication* app = gtk_application_new(NULL, G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(Activate), argv[1]);
  char* no_arguments[] = {argv[0], NULL};
  const int status = g_application_run(G_APPLICATION(app), 1, no_arguments);
  g_object_unref(app);
  return status;
}
