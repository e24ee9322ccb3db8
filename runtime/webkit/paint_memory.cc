#include "runtime/webkit/paint_memory.h"

#include <malloc.h>

#include "include/base/cef_logging.h"

namespace wk {

namespace {

// Allocations up to glibc's largest threshold (32 MiB, a 2560×1600 window's
// image at 4 bytes a pixel) come from the heap, where a freed one is reused.
constexpr int kMmapThreshold = 32 << 20;
// Above any amount that frames leave free at once: the heap shrinks only
// when painting has stopped.
constexpr int kTrimThreshold = 512 << 20;
// How long without a paint counts as stopped: longer than a caret's blink,
// which would otherwise take its frames' memory back every time.
constexpr guint kStoppedMs = 2000;

// UI thread only.
struct PaintWatch {
  bool keeping = false;
  gint64 last_paint_us = 0;
  guint give_back_source = 0;
};

PaintWatch& Watch() {
  static PaintWatch watch;
  return watch;
}

gboolean GiveBackWhenStopped(gpointer);

void GiveBackLater(guint delay_ms) {
  Watch().give_back_source =
      g_timeout_add(delay_ms, GiveBackWhenStopped, nullptr);
}

gboolean GiveBackWhenStopped(gpointer) {
  PaintWatch& watch = Watch();
  const gint64 still_ms = (g_get_monotonic_time() - watch.last_paint_us) / 1000;
  if (still_ms < kStoppedMs) {
    GiveBackLater(static_cast<guint>(kStoppedMs - still_ms));
  } else {
    watch.give_back_source = 0;
    malloc_trim(0);
  }
  return G_SOURCE_REMOVE;
}

void OnAfterPaint(GdkFrameClock*, gpointer) {
  NotePaint();
}

}  // namespace

void KeepPaintMemory() {
  // mallopt refuses only a value out of its range.
  if (!mallopt(M_MMAP_THRESHOLD, kMmapThreshold) ||
      !mallopt(M_TRIM_THRESHOLD, kTrimThreshold)) {
    LOG(WARNING) << "frame images go back to the system as they are freed";
    return;
  }
  Watch().keeping = true;
}

void WatchPaints(GtkWidget* window) {
  if (!Watch().keeping)
    return;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(window);
  if (clock)
    g_signal_connect(clock, "after-paint", G_CALLBACK(OnAfterPaint), nullptr);
}

void NotePaint() {
  PaintWatch& watch = Watch();
  if (!watch.keeping)
    return;
  watch.last_paint_us = g_get_monotonic_time();
  // One pending check at a time, however many frames: it looks again when
  // painting went on meanwhile.
  if (!watch.give_back_source)
    GiveBackLater(kStoppedMs);
}

}  // namespace wk
