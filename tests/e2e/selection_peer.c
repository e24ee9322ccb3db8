/* Another program on the desktop, for the X selections: it either owns a
 * selection with a text, as an editor does once text is copied or selected
 * in it, or reads a selection once, as a program pasting does.
 * Usage: selection_peer own primary|clipboard TEXT
 *          prints "owned" once it owns the selection and "lost" when another
 *          program takes it, and keeps serving it until it is ended
 *        selection_peer read primary|clipboard
 *          prints "text: <TEXT>" for the text the selection's owner gives,
 *          or "none" when there is no owner or no text, then ends */

#include <stdio.h>
#include <string.h>

#include <gtk/gtk.h>

typedef struct {
  GdkClipboard* clipboard;
  GMainLoop* loop;
  gboolean owned;
} Peer;

static void OnChanged(GdkClipboard* clipboard, gpointer data) {
  Peer* peer = data;
  if (peer->owned && !gdk_clipboard_is_local(clipboard)) {
    peer->owned = FALSE;
    puts("lost");
    fflush(stdout);
  }
}

static void OnRead(GObject* source, GAsyncResult* result, gpointer data) {
  Peer* peer = data;
  char* text =
      gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, NULL);
  if (text && *text)
    printf("text: %s\n", text);
  else
    puts("none");
  fflush(stdout);
  g_free(text);
  g_main_loop_quit(peer->loop);
}

int main(int argc, char** argv) {
  if (argc < 3 || (strcmp(argv[2], "primary") && strcmp(argv[2], "clipboard")))
    return 2;
  const gboolean own = strcmp(argv[1], "own") == 0 && argc == 4;
  if (!own && !(strcmp(argv[1], "read") == 0 && argc == 3))
    return 2;
  gtk_init();
  GdkDisplay* display = gdk_display_get_default();
  Peer peer = {strcmp(argv[2], "primary") == 0
                   ? gdk_display_get_primary_clipboard(display)
                   : gdk_display_get_clipboard(display),
               g_main_loop_new(NULL, FALSE), FALSE};
  if (own) {
    g_signal_connect(peer.clipboard, "changed", G_CALLBACK(OnChanged), &peer);
    gdk_clipboard_set_text(peer.clipboard, argv[3]);
    peer.owned = TRUE;
    puts("owned");
    fflush(stdout);
  } else {
    gdk_clipboard_read_text_async(peer.clipboard, NULL, OnRead, &peer);
  }
  g_main_loop_run(peer.loop);
  g_main_loop_unref(peer.loop);
  return 0;
}
