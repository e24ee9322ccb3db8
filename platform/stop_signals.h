// The stop requests a service manager or a terminal sends (SIGTERM,
// SIGINT). Windows has no such signals for a program with windows: a
// session that ends asks its windows to close instead.

#ifndef TESSERA_PLATFORM_STOP_SIGNALS_H_
#define TESSERA_PLATFORM_STOP_SIGNALS_H_

#include <thread>

// While it lives, the first SIGTERM or SIGINT calls `on_stop` once, on a
// thread of its own; a second one gets the handling that signal had before
// the watch began, as if no watch had been there: by default the process
// ends at once, by that signal. One watch per process at a time; the
// signals' earlier handling comes back when it goes.
class StopSignalWatch {
 public:
  explicit StopSignalWatch(void (*on_stop)());
  ~StopSignalWatch();
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;

 private:
  std::thread waiter_;
};

#endif  // TESSERA_PLATFORM_STOP_SIGNALS_H_
