/*
 * Keeps the process-wide state of the engine in one instance that is never deleted. A start first
 * uses up any failure that was asked for; otherwise it stores the settings, derives the User-Agent
 * and starts the task loop. Stop ends the loop and releases the registered objects, after which
 * the leak check can report what is still alive. Reset clears this state between tests.
 */
#include "runtime/sim/process_context.h"

#include <cstdlib>
#include <string>

#include "runtime/core/process.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/focus.h"
#include "runtime/sim/idle_steps.h"
#include "runtime/sim/live_objects.h"
#include "runtime/sim/registry.h"
#include "runtime/sim/task_loop.h"

namespace sim {

namespace {

constexpr char kInitExitCodeVariable[] = "TESSERA_SIM_INIT_EXIT_CODE";
constexpr char kAutoCloseVariable[] = "TESSERA_SIM_AUTOCLOSE";
constexpr char kDefaultProduct[] = "Chrome/130.0.6723.92";

// A full user agent in the settings wins outright. Otherwise only the last part varies: a product
// of "Shell/1.0" gives "... like Gecko) Shell/1.0".
std::string DefaultUserAgent(const CefSettings& settings) {
  if (!settings.user_agent.empty())
    return settings.user_agent.ToString();
  const std::string product = settings.user_agent_product.empty()
                                  ? kDefaultProduct
                                  : settings.user_agent_product.ToString();
  return "Mozilla/5.0 (Windows NT 10.0; Win32) AppleWebKit/537.36 (KHTML, "
         "like Gecko) " +
         product;
}

// The opaque sandbox information; only its identity matters.
struct SandboxInfo {
  int unused = 0;
};

std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts)
    joined += (joined.empty() ? "" : ", ") + part;
  return joined;
}

}  // namespace

ProcessContext& ProcessContext::Get() {
  static ProcessContext* const context = new ProcessContext();
  return *context;
}

void* ProcessContext::CreateSandboxInfo() {
  void* sandbox_info = new SandboxInfo();
  // Numbers come from a counter, not from the map's size, so freeing one does not make its number
  // available again before a Reset.
  sandbox_infos_[sandbox_info] = ++sandbox_infos_created_;
  return sandbox_info;
}

void ProcessContext::DestroySandboxInfo(void* sandbox_info) {
  // Null, an unknown pointer and a second release all erase nothing, so nothing is deleted for
  // them.
  if (sandbox_infos_.erase(sandbox_info))
    delete static_cast<SandboxInfo*>(sandbox_info);
}

std::string ProcessContext::DescribeSandboxInfo(
    const void* sandbox_info) const {
  if (!sandbox_info)
    return "no sandbox";
  const auto it = sandbox_infos_.find(sandbox_info);
  return it == sandbox_infos_.end() ? "unknown sandbox"
                                    : "sandbox " + std::to_string(it->second);
}

std::optional<int> ProcessContext::Start(const CefSettings& settings) {
  // Checked before anything is stored, so a failed start leaves the settings and the task loop as
  // they were.
  if (std::optional<int> exit_code = TakeInitializeFailure()) {
    EventLog::Get().Add("CefInitialize failed " + std::to_string(*exit_code));
    return exit_code;
  }
  settings_ = settings;
  user_agent_ = DefaultUserAgent(settings);
  const char* autoclose = std::getenv(kAutoCloseVariable);
  autoclose_ = autoclose && std::string(autoclose) == "1";
  TaskLoop::Get().Start();
  return std::nullopt;
}

void ProcessContext::Stop() {
  TaskLoop::Get().Stop();
  IdleSteps::Get().DropSteps();
  Focus::Get().Reset();
  // Last, so browsers and windows stay registered while the loop stops and the focus is reset.
  Registry::Get().ReleaseAll();
}

void ProcessContext::CheckForLeaks() {
  leaks_ = LiveObjects::Describe();
  if (!leaks_.empty()) {
    EventLog::Get().AddFailure(
        "runtime objects still referenced at shutdown: " + Join(leaks_));
  }
}

void ProcessContext::Reset() {
  core::Process::Get().Reset();
  // The map of live sandbox information is kept, so older pointers can still be freed. An old one
  // and a new one may then both be described as "sandbox 1".
  sandbox_infos_created_ = 0;
  fail_initialize_.reset();
  settings_ = CefSettings();
  user_agent_.clear();
  autoclose_ = false;
  quit_calls_ = 0;
  leaks_.clear();
}

std::optional<int> ProcessContext::TakeInitializeFailure() {
  // Works for one start and takes precedence over the environment variable, which applies to every
  // start while it is set. A variable of "0" still makes the start fail, with exit code 0; "12a"
  // is ignored.
  if (fail_initialize_) {
    const int exit_code = *fail_initialize_;
    fail_initialize_.reset();
    return exit_code;
  }
  const char* value = std::getenv(kInitExitCodeVariable);
  if (!value || !*value)
    return std::nullopt;
  char* end = nullptr;
  const long exit_code = std::strtol(value, &end, 10);
  if (*end != '\0')
    return std::nullopt;
  return static_cast<int>(exit_code);
}

}  // namespace sim
