// GTK's list of recently used files, recently-used.xbel in the user's data
// folder: GTK's file chooser adds what the user chose, its print-to-file
// backend each file it printed to. Nothing of the user's may be written to
// disk, and the desktop's list is not the page's to show.

#ifndef TESSERA_RUNTIME_WEBKIT_RECENT_FILES_H_
#define TESSERA_RUNTIME_WEBKIT_RECENT_FILES_H_

namespace wk {

// Turns the list off for the process: GTK's dialogs neither show it nor add
// to it, and GTK never writes it. Once GTK has started, before any window.
void KeepRecentFilesOff();

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_RECENT_FILES_H_
