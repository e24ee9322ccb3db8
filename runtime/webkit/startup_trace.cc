/*
 * Remembers the stage names already seen in a set behind a mutex, so that any thread may mark a
 * stage and one name is printed once per process.
 */
#include "runtime/webkit/startup_trace.h"

#if defined(TESSERA_STARTUP_TRACE)

#include <time.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace wk {

void MarkStartup(const char* stage) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  timespec now;
  // Read before the lock, so that waiting for another thread does not count into the time printed.
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::lock_guard<std::mutex> lock(mutex);
  if (!seen.insert(stage).second)
    return;
  std::fprintf(stderr, "[startup] %lld %s\n",
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
               stage);
}

}  // namespace wk

#endif  // defined(TESSERA_STARTUP_TRACE)
