// The executable's entry in every process: the browser process that the user
// starts and each sub-process that the runtime starts from this executable.

#include "app/proxy_server.h"
#include "app/shell_app.h"
#include "include/cef_app.h"
#include "include/cef_sandbox_win.h"
#include "platform/win32.h"

#if !defined(_WIN32)
#include "app/stop_request.h"
#include "platform/stop_signals.h"
#endif

namespace {

constexpr char kUserAgentProduct[] = "Tessera/1.0";

// Fixed choices: no switch or file can change them. Everything not set here
// keeps the runtime's zero default: sandbox on, the runtime's own message loop
// on this thread, command-line switches read by the runtime.
void BuildSettings(CefSettings& settings) {
  settings.root_cache_path.clear();
  settings.persist_session_cookies = 0;
  settings.user_agent_product = kUserAgentProduct;
  // Empty unless a proxy was built in: the runtime then uses none.
  settings.proxy_server = kProxyServer;
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE instance,
                      HINSTANCE prev_instance,
                      LPWSTR command_line,
                      int show_command) {
  // The runtime calls this entry again on its preferred stack; a result of 0
  // or more is the outcome of that run (or 1, of an interface-version
  // mismatch).
  const int stack_result = CefRunWinMainWithPreferredStackSize(
      wWinMain, instance, command_line, show_command);
  if (stack_result >= 0)
    return stack_result;

  CefScopedSandboxInfo sandbox;
  const CefMainArgs main_args(instance);

  const int sub_process_exit_code =
      CefExecuteProcess(main_args, nullptr, sandbox.sandbox_info());
  if (sub_process_exit_code >= 0)
    return sub_process_exit_code;

  CefSettings settings;
  BuildSettings(settings);

  CefRefPtr<ShellApp> app(new ShellApp);

  int exit_code = 0;
  if (CefInitialize(main_args, settings, app.get(), sandbox.sandbox_info())) {
#if !defined(_WIN32)
    // Through the shutdown too: a stop asked for then is under way already.
    const StopSignalWatch stop_signals(&RequestStop);
#endif
    CefRunMessageLoop();
    CefShutdown();
  } else {
    exit_code = CefGetExitCode();
  }
  return exit_code;
}
