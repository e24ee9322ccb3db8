/*
 * Keeps events and failures in two lists behind one mutex, and hands out copies taken under it.
 * The trace line is written with the lock still held, so within this process the file keeps the
 * order in which entries were added.
 */
#include "runtime/sim/event_log.h"

#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

constexpr char kTraceVariable[] = "TESSERA_SIM_TRACE";

// Opened per line: the trace is short, and a crash loses nothing.
void AppendToTrace(const std::string& line) {
  const char* path = std::getenv(kTraceVariable);
  // An unset or empty variable turns tracing off.
  if (!path || !*path)
    return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

}  // namespace

EventLog& EventLog::Get() {
  static EventLog* const log = new EventLog();
  return *log;
}

void EventLog::Add(const std::string& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(event);
  AppendToTrace(event);
}

void EventLog::AddFailure(const std::string& failure) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back(failure);
  // The trace mixes both kinds, so the prefix tells a failure from an event.
  AppendToTrace("failure: " + failure);
  std::fprintf(stderr, "[sim] %s\n", failure.c_str());
}

std::vector<std::string> EventLog::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

std::vector<std::string> EventLog::Failures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

void EventLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
  failures_.clear();
}

}  // namespace sim
