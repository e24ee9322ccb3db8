/* A window from which a file can be dragged, as from a file manager: the
 * whole window is a drag source offering the file named on the command line
 * (as a GFile, which GTK offers as text/uri-list and a file list). With
 * --uri it offers an address instead, as a browser does for a dragged link:
 * text/uri-list and plain text, and no file; with --text, plain text alone,
 * as an editor does for a dragged selection. The end-to-end tests drag from
 * it with the pointer. How each drag ended goes to standard output, a line
 * each: "dropped", or "cancelled N" with GdkDragCancelReason N, so that a
 * test can tell a drop the target took from one that never happened.
 * Usage: drag_source FILE
 *        drag_source --uri ADDRESS
 *        drag_source --text TEXT */

#include <stdio.h>
#include <string.h>

#include <gtk/gtk.h>

typedef enum { kFile, kUri, kText } Kind;

typedef struct {
  const char* value;
  Kind kind;
} Offer;

static GdkContentProvider* ProviderFor(const char* mime_type,
                                       const char* text) {
  GBytes* bytes = g_bytes_new(text, strlen(text));
  GdkContentProvider* provider =
      gdk_content_provider_new_for_bytes(mime_type, bytes);
  g_bytes_unref(bytes);
  return provider;
}

static GdkContentProvider* Prepare(GtkDragSource* source,
                                   double x,
                                   double y,
                                   gpointer data) {
  const Offer* offer = data;
  if (offer->kind == kText)
    return ProviderFor("text/plain;charset=utf-8", offer->value);
  if (offer->kind == kUri) {
    /* A uri-list ends each line with CRLF (RFC 2483). */
    char* list = g_strconcat(offer->value, "\r\n", NULL);
    GdkContentProvider* both[] = {
        ProviderFor("text/uri-list", list),
        ProviderFor("text/plain;charset=utf-8", offer->value)};
    g_free(list);
    return gdk_content_provider_new_union(both, G_N_ELEMENTS(both));
  }
  GFile* file = g_file_new_for_path(offer->value);
  GdkContentProvider* provider =
      gdk_content_provider_new_typed(G_TYPE_FILE, file);
  g_object_unref(file);
  return provider;
}

static gboolean OnCancel(GtkDragSource* source,
                         GdkDrag* drag,
                         GdkDragCancelReason reason,
                         gpointer data) {
  g_object_set_data(G_OBJECT(drag), "cancelled", GINT_TO_POINTER(1));
  printf("cancelled %d\n", (int)reason);
  fflush(stdout);
  return FALSE;
}

static void OnEnd(GtkDragSource* source,
                  GdkDrag* drag,
                  gboolean delete_data,
                  gpointer data) {
  if (!g_object_get_data(G_OBJECT(drag), "cancelled")) {
    puts("dropped");
    fflush(stdout);
  }
}

static void Activate(GtkApplication* app, gpointer offer) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "tessera drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 240, 240);
  GtkWidget* label = gtk_label_new("drag me");
  GtkDragSource* source = gtk_drag_source_new();
  gtk_drag_source_set_actions(source, GDK_ACTION_COPY);
  g_signal_connect(source, "prepare", G_CALLBACK(Prepare), offer);
  g_signal_connect(source, "drag-cancel", G_CALLBACK(OnCancel), NULL);
  g_signal_connect(source, "drag-end", G_CALLBACK(OnEnd), NULL);
  gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(source));
  gtk_window_set_child(GTK_WINDOW(window), label);
  gtk_window_present(GTK_WINDOW(window));
}

int main(int argc, char** argv) {
  Offer offer;
  if (argc == 2 && strncmp(argv[1], "--", 2) != 0) {
    offer.value = argv[1];
    offer.kind = kFile;
  } else if (argc == 3 && strcmp(argv[1], "--uri") == 0) {
    offer.value = argv[2];
    offer.kind = kUri;
  } else if (argc == 3 && strcmp(argv[1], "--text") == 0) {
    offer.value = argv[2];
    offer.kind = kText;
  } else {
    return 2;
  }
  GtkApplication* app = gtk_application_new(NULL, G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(Activate), &offer);
  char* no_arguments[] = {argv[0], NULL};
  const int status = g_application_run(G_APPLICATION(app), 1, no_arguments);
  g_object_unref(app);
  return status;
}
