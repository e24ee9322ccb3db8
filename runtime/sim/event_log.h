// The engine's record of what happened, in order: every runtime entry call,
// every callback it made and every call made on its windows. When the
// environment names a trace file, each event is appended to it as well, so
// that a test can see what happened inside another process.

#ifndef TESSERA_RUNTIME_SIM_EVENT_LOG_H_
#define TESSERA_RUNTIME_SIM_EVENT_LOG_H_

#include <mutex>
#include <string>
#include <vector>

namespace sim {

class EventLog {
 public:
  static EventLog& Get();

  // Any thread.
  void Add(const std::string& event);
  // A broken expectation of the engine: recorded, traced and written to
  // standard error with the "[sim] " prefix.
  void AddFailure(const std::string& failure);

  std::vector<std::string> Events() const;
  std::vector<std::string> Failures() const;
  void Clear();

 private:
  EventLog() = default;

  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::string> failures_;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_EVENT_LOG_H_
