#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT};

// The handler may only do what is safe inside a signal handler: count, and
// write one byte to the waiter's pipe.
int g_write_end = -1;
std::atomic<int> g_signals_seen{0};
struct sigaction g_previous[sizeof(kStopSignals) / sizeof(int)];

void OnStopSignal(int signal_number) {
  if (g_signals_seen.fetch_add(1) == 0) {
    const int saved_errno = errno;
    const char byte = 1;
    (void)!write(g_write_end, &byte, 1);
    errno = saved_errno;
    return;
  }
  // Whoever asks twice wants the process gone now.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigaction(signal_number, &fallback, nullptr);
  raise(signal_number);
}

}  // namespace

StopSignalWatch::StopSignalWatch(void (*on_stop)()) {
  int ends[2];
  // Without a pipe the signals keep their usual effect: the process still
  // stops, only not through its windows' close.
  if (pipe2(ends, O_CLOEXEC) != 0)
    return;
  g_write_end = ends[1];
  g_signals_seen = 0;
  // The waiter ends when the pipe closes without a byte: the watch went.
  waiter_ = std::thread([read_end = ends[0], on_stop] {
    char byte;
    ssize_t got;
    while ((got = read(read_end, &byte, 1)) < 0 && errno == EINTR) {
    }
    close(read_end);
    if (got == 1)
      on_stop();
  });
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Calls the signal broke into go on: the engine's threads need not
  // expect EINTR.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &action, &g_previous[i]);
}

StopSignalWatch::~StopSignalWatch() {
  if (!waiter_.joinable())
    return;
  for (size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &g_previous[i], nullptr);
  close(g_write_end);
  g_write_end = -1;
  waiter_.join();
}
