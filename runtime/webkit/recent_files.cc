#include "runtime/webkit/recent_files.h"

#include <gtk/gtk.h>

namespace wk {

namespace {

void WriteNothing(GtkRecentManager* manager) {}

}  // namespace

void KeepRecentFilesOff() {
  // GTK 4.8 writes the list, emptied, even with the setting off, once
  // anything asked to add to it (the print-to-file backend does after every
  // job): the manager writes from its "changed" default handler, which the
  // class gives up here. With nothing written, nothing is read back either.
  auto* recent_class = static_cast<GtkRecentManagerClass*>(
      g_type_class_ref(GTK_TYPE_RECENT_MANAGER));
  recent_class->changed = WriteNothing;
  g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE,
               nullptr);
}

}  // namespace wk
