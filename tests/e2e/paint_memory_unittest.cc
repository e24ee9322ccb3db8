// Frame images kept in the UI process while its windows paint, and given
// back once they stop.

#include "runtime/webkit/paint_memory.h"

#include <malloc.h>

#include <cstring>

#include <glib.h>

#include "gtest/gtest.h"

namespace wk {
namespace {

// A whole-window image of a 1280×1024 screen and then some.
constexpr size_t kFrameImageBytes = 8 << 20;

size_t HeapFromTheSystem() {
  return mallinfo2().arena;
}

// Runs the default main context for `ms`, noting a paint every 100 ms when
// `painting`.
void RunLoopFor(guint ms, bool painting) {
  const gint64 end = g_get_monotonic_time() + gint64{ms} * 1000;
  gint64 next_paint = 0;
  while (g_get_monotonic_time() < end) {
    if (painting && g_get_monotonic_time() >= next_paint) {
      NotePaint();
      next_paint = g_get_monotonic_time() + 100 * 1000;
    }
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(10 * 1000);
  }
}

// The process runs this test alone: the thresholds stay for its life.
TEST(PaintMemoryTest, FrameImagesStayWhilePaintingAndGoBackOnceStopped) {
  KeepPaintMemory();
  const size_t before = HeapFromTheSystem();
  void* image = malloc(kFrameImageBytes);
  ASSERT_NE(image, nullptr);
  std::memset(image, 0xff, kFrameImageBytes);
  free(image);
  // Freed, the image's memory stays in the process for the next frame.
  EXPECT_GE(HeapFromTheSystem(), before + kFrameImageBytes);

  RunLoopFor(3000, /*painting=*/true);
  EXPECT_GE(HeapFromTheSystem(), before + kFrameImageBytes)
      << "given back while the window still painted";

  // Stopped: back to the system within a generous time on a busy machine.
  const gint64 deadline = g_get_monotonic_time() + 15 * G_USEC_PER_SEC;
  while (HeapFromTheSystem() >= before + kFrameImageBytes &&
         g_get_monotonic_time() < deadline) {
    RunLoopFor(100, /*painting=*/false);
  }
  EXPECT_LT(HeapFromTheSystem(), before + kFrameImageBytes);
}

}  // namespace
}  // namespace wk
