/* A window that takes drops, as a text editor or a file manager does: text,
 * addresses and files. Each drop it gets goes to standard output, a line
 * each: "dropped <TEXT>", with a file list as its addresses, one after the
 * other. It asks to stay above other windows, so that the end-to-end tests
 * can drag things out of the maximised shell onto it.
 * Usage: drop_target */

#include <stdio.h>

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

static void PrintFiles(GSList* files) {
  fputs("dropped", stdout);
  for (GSList* file = files; file; file = file->next) {
    char* uri = g_file_get_uri(file->data);
    printf(" %s", uri);
    g_free(uri);
  }
  putchar('\n');
}

static gboolean OnDrop(GtkDropTarget* target,
                       const GValue* value,
                       double x,
                       double y,
                       gpointer data) {
  if (G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST))
    PrintFiles(g_value_get_boxed(value));
  else if (G_VALUE_HOLDS_STRING(value))
    printf("dropped %s\n", g_value_get_string(value));
  fflush(stdout);
  return TRUE;
}

/* The window manager's "always on top" (_NET_WM_STATE_ABOVE), asked for as
 * a pager would, once the window is mapped. */
static void KeepAbove(GtkWidget* window, gpointer data) {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  Display* display = GDK_SURFACE_XDISPLAY(surface);
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = GDK_SURFACE_XID(surface);
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1; /* add */
  event.xclient.data.l[1] = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
  event.xclient.data.l[3] = 2;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

static void Activate(GtkApplication* app, gpointer data) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "tessera drop target");
  gtk_window_set_default_size(GTK_WINDOW(window), 240, 240);
  GtkWidget* label = gtk_label_new("drop here");
  GtkDropTarget* target = gtk_drop_target_new(
      G_TYPE_INVALID, GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK);
  GType types[] = {G_TYPE_STRING, GDK_TYPE_FILE_LIST};
  gtk_drop_target_set_gtypes(target, types, G_N_ELEMENTS(types));
  g_signal_connect(target, "drop", G_CALLBACK(OnDrop), NULL);
  gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(target));
  gtk_window_set_child(GTK_WINDOW(window), label);
  g_signal_connect(window, "map", G_CALLBACK(KeepAbove), NULL);
  gtk_window_present(GTK_WINDOW(window));
}

int main(int argc, char** argv) {
  GtkApplication* app = gtk_application_new(NULL, G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(Activate), NULL);
  const int status = g_application_run(G_APPLICATION(app), 1, argv);
  g_object_unref(app);
  return status;
}
