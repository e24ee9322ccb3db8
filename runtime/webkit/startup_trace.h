// Marks of the engine's start-up stages, for measuring where the time from
// process start to the first paint goes. Built in only with the CMake
// option TESSERA_STARTUP_TRACE (the benchmark's build); otherwise a mark
// costs nothing.

#ifndef TESSERA_RUNTIME_WEBKIT_STARTUP_TRACE_H_
#define TESSERA_RUNTIME_WEBKIT_STARTUP_TRACE_H_

namespace wk {

#if defined(TESSERA_STARTUP_TRACE)
// Writes "[startup] <CLOCK_MONOTONIC in ns> <stage>" to standard error, the
// first time each stage is reached.
void MarkStartup(const char* stage);
#else
inline void MarkStartup(const char*) {}
#endif

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_STARTUP_TRACE_H_
