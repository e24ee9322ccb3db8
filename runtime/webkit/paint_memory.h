// On the software path each frame of a moving page passes through several
// whole-window images in the UI process: WebKit's backing store as GTK's
// cairo node copies it, the image GDK draws the frame into, and its upload
// to the X server. glibc hands images that large back to the kernel as each
// one is freed, so every frame paid for fresh pages again: page faults and
// zeroing took over half of the UI process's time while a list scrolled.
// The process keeps that memory while its windows paint and gives it back
// once they have stopped painting for a while.

#ifndef TESSERA_RUNTIME_WEBKIT_PAINT_MEMORY_H_
#define TESSERA_RUNTIME_WEBKIT_PAINT_MEMORY_H_

#include <gtk/gtk.h>

namespace wk {

// Before GTK starts, on the software path: freed frame images stay in the
// process.
void KeepPaintMemory();
// Once `window` is realized: each of its paints is noted.
void WatchPaints(GtkWidget* window);
// A window painted: the memory kept goes back to the system once no window
// has painted for a while. Does nothing unless KeepPaintMemory ran.
void NotePaint();

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_PAINT_MEMORY_H_
