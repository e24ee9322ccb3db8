// The process-level entry points of the runtime.

#include "runtime/core/process.h"
#include "include/cef_app.h"
#include "include/cef_command_line.h"
#include "include/cef_sandbox_win.h"

namespace {

// The opaque sandbox information; WebKit sandboxes its own processes.
struct SandboxInfo {};

}  // namespace

void* cef_sandbox_info_create() {
  return new SandboxInfo();
}

void cef_sandbox_info_destroy(void* sandbox_info) {
  delete static_cast<SandboxInfo*>(sandbox_info);
}

int CefExecuteProcess(const CefMainArgs& args,
                      CefRefPtr<CefApp> application,
                      void* windows_sandbox_info) {
  // WebKit starts helper programs of its own, never this executable; a
  // process started as a sub-process has nothing to do.
  return CefCommandLine::GetGlobalCommandLine()->HasSwitch("type") ? 0 : -1;
}

bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* windows_sandbox_info) {
  return core::Process::Get().Initialize(settings, application);
}

int CefGetExitCode() {
  return core::Process::Get().exit_code();
}

void CefRunMessageLoop() {
  core::Process::Get().RunMessageLoop();
}

void CefQuitMessageLoop() {
  core::Process::Get().QuitMessageLoop();
}

void CefShutdown() {
  core::Process::Get().Shutdown();
}
