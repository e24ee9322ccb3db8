// The process as the engine sees it: the sandbox information it handed out,
// initialised or not, the settings and application object it was given, the
// User-Agent it built.

#ifndef TESSERA_RUNTIME_SIM_PROCESS_CONTEXT_H_
#define TESSERA_RUNTIME_SIM_PROCESS_CONTEXT_H_

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_app.h"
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

  // UI thread: the thread that calls Initialize becomes it.
  bool Initialize(const CefSettings& settings, CefRefPtr<CefApp> app);
  void RunMessageLoop();
  void Shutdown();
  // Back to a process that never initialised, for the next test. Sandbox
  // information still alive stays valid; the next one created is number 1.
  void Reset();

  bool IsInitialized() const { return initialized_; }
  int exit_code() const { return exit_code_; }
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

  // The exit code that makes the next Initialize fail, if any.
  std::optional<int> TakeInitializeFailure();
  void ReleaseEverything();

  // Entry thread only. The number of each live sandbox information.
  std::map<const void*, int> sandbox_infos_;
  int sandbox_infos_created_ = 0;
  // Read from any thread (CefPostTask).
  std::atomic<bool> initialized_{false};
  int exit_code_ = 0;
  std::optional<int> fail_initialize_;
  CefSettings settings_;
  std::string user_agent_;
  bool autoclose_ = false;
  std::atomic<int> quit_calls_{0};
  std::vector<std::string> leaks_;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_PROCESS_CONTEXT_H_
