// What choosing the rendering path adds to start-up: reading the machine's
// facts (the render nodes, the environment and, on X11, one query of the
// server's extensions). Needs a display: run it under xvfb-run.

#include <gtk/gtk.h>

#include "benchmark/benchmark.h"
#include "runtime/webkit/render_path.h"

namespace {

void BM_ReadMachineFacts(benchmark::State& state) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(wk::ReadMachineFacts(display));
}
BENCHMARK(BM_ReadMachineFacts);

}  // namespace

int main(int argc, char** argv) {
  gtk_init_check();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
