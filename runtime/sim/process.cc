// The process-level entry points of the runtime.

#include <cstdlib>
#include <string>

#include "include/cef_app.h"
#include "include/cef_command_line.h"
#include "include/cef_sandbox_win.h"
#include "runtime/core/process.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/process_context.h"

namespace {

constexpr char kSubprocessExitCodeVariable[] =
    "TESSERA_SIM_SUBPROCESS_EXIT_CODE";

void Log(const std::string& event) {
  sim::EventLog::Get().Add(event);
}

std::string DescribeSandboxInfo(const void* sandbox_info) {
  return sim::ProcessContext::Get().DescribeSandboxInfo(sandbox_info);
}

// What an entry call was given, for its trace line: "(sandbox 1, no
// application)".
std::string Arguments(const CefRefPtr<CefApp>& application,
                      const void* sandbox_info) {
  return "(" + DescribeSandboxInfo(sandbox_info) + ", " +
         (application ? "application" : "no application") + ")";
}

// The whole value must be a decimal number: "7" gives 7, while "7x", an empty value or an unset
// variable gives 0.
int SubprocessExitCode() {
  const char* value = std::getenv(kSubprocessExitCodeVariable);
  if (!value || !*value)
    return 0;
  char* end = nullptr;
  const long exit_code = std::strtol(value, &end, 10);
  return *end == '\0' ? static_cast<int>(exit_code) : 0;
}

}  // namespace

void* cef_sandbox_info_create() {
  void* sandbox_info = sim::ProcessContext::Get().CreateSandboxInfo();
  // Logged after the creation, because the number in the trace line is assigned there.
  Log("cef_sandbox_info_create -> " + DescribeSandboxInfo(sandbox_info));
  return sandbox_info;
}

void cef_sandbox_info_destroy(void* sandbox_info) {
  // Logged before the release: afterwards the same pointer would be described as "unknown
  // sandbox".
  Log("cef_sandbox_info_destroy " + DescribeSandboxInfo(sandbox_info));
  sim::ProcessContext::Get().DestroySandboxInfo(sandbox_info);
}

int CefExecuteProcess(const CefMainArgs& args,
                      CefRefPtr<CefApp> application,
                      void* windows_sandbox_info) {
  // The process kind is read from the global command line, not from `args`.
  CefRefPtr<CefCommandLine> command_line =
      CefCommandLine::GetGlobalCommandLine();
  const std::string call =
      "CefExecuteProcess" + Arguments(application, windows_sandbox_info);
  // Without a "type" switch this is the main process, and -1 tells the caller to carry on with its
  // start. With --type=renderer and an exit code of 3, the trace reads "CefExecuteProcess(sandbox
  // 1, application) renderer -> 3", and the caller is expected to exit with 3.
  if (!command_line->HasSwitch("type")) {
    Log(call + " -> -1");
    return -1;
  }
  // A sub-process of the sim has nothing to do but end.
  const int exit_code = SubprocessExitCode();
  Log(call + " " + command_line->GetSwitchValue("type").ToString() + " -> " +
      std::to_string(exit_code));
  return exit_code;
}

bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* windows_sandbox_info) {
  // Logged before the core starts, so this line precedes whatever the start itself logs, such as a
  // failure.
  Log("CefInitialize" + Arguments(application, windows_sandbox_info));
  return core::Process::Get().Initialize(settings, application);
}

int CefGetExitCode() {
  return core::Process::Get().exit_code();
}

void CefRunMessageLoop() {
  Log("CefRunMessageLoop");
  core::Process::Get().RunMessageLoop();
  // Reached when the core's loop has ended, so the events between the two lines happened while it
  // ran.
  Log("CefRunMessageLoop returned");
}

void CefQuitMessageLoop() {
  Log("CefQuitMessageLoop");
  core::Process::Get().QuitMessageLoop();
}

void CefShutdown() {
  // Logged first, so that anything shutdown reports follows it in the trace.
  Log("CefShutdown");
  core::Process::Get().Shutdown();
}
