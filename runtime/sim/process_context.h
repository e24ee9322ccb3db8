// The process as the engine sees it: the sandbox information it handed out,
// the settings it was started with, the User-Agent it built, and the test's
// controls over the start and what shutdown found. The life cycle itself is
// the core's (runtime/core/process.h).

#ifndef TESSERA_RUNTIME_SIM_PROCESS_CONTEXT_H_
#define TESSERA_RUNTIME_SIM_PROCESS_CONTEXT_H_

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "include/internal/cef_types.h"

namespace sim {

class ProcessContext {
 public:
  static ProcessContext& Get();

  // The sandbox information of the entry calls, numbered from 1 in the order
  // of creation, so that a trace shows which one each call was given.
  void* CreateSandboxInfo();
  // Frees only what CreateSandboxInfo returned and has not freed yet.
  void DestroySandboxInfo(void* sandbox_info);
  // "sandbox 1", "no sandbox" for null, "unknown sandbox" for a pointer that
  // CreateSandboxInfo did not return or that is freed already.
  std::string DescribeSandboxInfo(const void* sandbox_info) const;

  // The core's native steps. Start makes the calling thread the UI thread;
  // it returns the exit code of a start the test made fail, or nothing.
  std::optional<int> Start(const CefSettings& settings);
  void Stop();
  // Reports the runtime objects still alive once shutdown is over.
  void CheckForLeaks();
  // Back to a process that never initialised, for the next test. Sandbox
  // information still alive stays valid; the next one created is number 1.
  void Reset();

  void FailNextInitialize(int exit_code) { fail_initialize_ = exit_code; }

  const CefSettings& settings() const { return settings_; }
  const std::string& user_agent() const { return user_agent_; }
  bool autoclose() const { return autoclose_; }

  // Any thread.
  void CountQuit() { quit_calls_.fetch_add(1, std::memory_order_relaxed); }
  int quit_calls() const { return quit_calls_.load(std::memory_order_relaxed); }

  // The kinds of runtime objects still alive after the last shutdown.
  const std::vector<std::string>& leaks() const { return leaks_; }

 private:
  ProcessContext() = default;

  // The exit code that makes the next start fail, if any.
  std::optional<int> TakeInitializeFailure();

  // Entry thread only. The number of each live sandbox information.
  std::map<const void*, int> sandbox_infos_;
  int sandbox_infos_created_ = 0;
  std::optional<int> fail_initialize_;
  CefSettings settings_;
  std::string user_agent_;
  bool autoclose_ = false;
  std::atomic<int> quit_calls_{0};
  std::vector<std::string> leaks_;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_PROCESS_CONTEXT_H_
