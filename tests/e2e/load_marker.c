/* A module that does nothing but say that it was loaded: as any module's
 * would, its constructor runs as soon as a process loads it, and appends the
 * process's id to the file that TESSERA_E2E_LOAD_MARKS names. The end-to-end
 * tests put copies where the environment could point GTK, GLib, GStreamer or
 * WebKit for modules of their own. */

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void NoteLoad(void) {
  const char* path = getenv("TESSERA_E2E_LOAD_MARKS");
  if (!path)
    return;
  FILE* marks = fopen(path, "a");
  if (!marks)
    return;
  fprintf(marks, "%ld\n", (long)getpid());
  fclose(marks);
}
