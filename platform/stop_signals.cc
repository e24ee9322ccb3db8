#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT};

// The handler may only do what is safe inside a signal handler: lock-free
// atomics, write(2), sigaction(2) and raise(3).
static_assert(std::atomic<int>::is_always_lock_free);

// The pipe's write end, -1 while there is no watch. The watch takes it back
// before closing it, and waits for the handlers that may have read it.
std::atomic<int> g_write_end{-1};
std::atomic<int> g_handlers_running{0};
std::atomic<int> g_signals_seen{0};
// What each signal did before the watch, read before the watch's handler
// was installed, so that the handler never sees it half written.
struct sigaction g_previous[std::size(kStopSignals)];

const struct sigaction* PreviousActionOf(int signal_number) {
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (kStopSignals[i] == signal_number)
      return &g_previous[i];
  }
  return nullptr;
}

void OnStopSignal(int signal_number) {
  // Counted before the descriptor is read: a watch that is closing the pipe
  // then waits for this handler.
  g_handlers_running.fetch_add(1);
  const int saved_errno = errno;
  if (g_signals_seen.fetch_add(1) == 0) {
    const int write_end = g_write_end.load();
    const char byte = 1;
    if (write_end >= 0)
      (void)!write(write_end, &byte, 1);
  } else if (const struct sigaction* previous =
                 PreviousActionOf(signal_number)) {
    // Whoever asks twice wants the process gone now: the signal comes again,
    // as soon as this handler returns, to the handling it had before the
    // watch (the default one ends the process by that signal).
    sigaction(signal_number, previous, nullptr);
    raise(signal_number);
  }
  errno = saved_errno;
  g_handlers_running.fetch_sub(1);
}

}  // namespace

StopSignalWatch::StopSignalWatch(void (*on_stop)()) {
  int ends[2];
  // Without a pipe the signals keep their usual effect: the process still
  // stops, only not through its windows' close.
  if (pipe2(ends, O_CLOEXEC) != 0)
    return;
  g_signals_seen = 0;
  g_write_end = ends[1];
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
  for (size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], nullptr, &g_previous[i]);
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Calls the signal broke into go on: the engine's threads need not
  // expect EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal_number : kStopSignals)
    sigaction(signal_number, &action, nullptr);
}

StopSignalWatch::~StopSignalWatch() {
  if (!waiter_.joinable())
    return;
  for (size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &g_previous[i], nullptr);
  // A handler that started before the restore may still be running on
  // another thread: once it has let go of the descriptor, no other can
  // take it, and its number may go to the next file opened.
  const int write_end = g_write_end.exchange(-1);
  while (g_handlers_running.load() != 0)
    std::this_thread::yield();
  close(write_end);
  waiter_.join();
}
