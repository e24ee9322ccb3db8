// The process entry's exit paths: how the executable is started, how it ends
// and the engine's whole trace on the way, which names the sandbox
// information and application object each entry call was given. Run in the
// test's own process (entry_scenario_test) and as the executable itself
// (entry_process_test).

#ifndef TESSERA_TESTS_SHELL_EXIT_PATHS_H_
#define TESSERA_TESTS_SHELL_EXIT_PATHS_H_

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/start_address.h"
#include "handler/error_page.h"
#include "handler/simple_handler.h"

struct ExitPath {
  std::string name;
  // After the program's name.
  std::vector<std::string> switches;
  // The engine's knobs.
  std::vector<std::pair<std::string, std::string>> environment;
  // Loaded against a runtime library of another interface version, which
  // only a process of its own can do.
  bool other_interface_version = false;
  int exit_code = 0;
  // Seen only when it runs as a process of its own.
  std::string standard_output;
  // What the one record it writes says, if it writes one.
  std::string error_record;
  std::vector<std::string> trace;
};

// Names the case in test output.
inline void PrintTo(const ExitPath& path, std::ostream* os) {
  *os << path.name;
}

inline std::vector<ExitPath> ExitPaths() {
  const std::string start = kDefaultStartAddress;
  // No origin answers the start address in these runs; the error page's
  // bytes are the error page tests' concern.
  const std::string error_page = SimpleHandler::BuildDataUri(
      BuildErrorPage(start, "net::ERR_NAME_NOT_RESOLVED", -105), "text/html");
  return {
      {.name = "SubProcess",
       .switches = {"--type=renderer"},
       .environment = {{"TESSERA_SIM_SUBPROCESS_EXIT_CODE", "7"}},
       .exit_code = 7,
       .trace = {"cef_sandbox_info_create -> sandbox 1",
                 "CefExecuteProcess(sandbox 1, no application) renderer -> 7",
                 "cef_sandbox_info_destroy sandbox 1"}},
      // A sub-process that ends with 0 is a sub-process all the same.
      {.name = "SubProcessEndingWithZero",
       .switches = {"--type=gpu-process"},
       .exit_code = 0,
       .trace = {"cef_sandbox_info_create -> sandbox 1",
                 "CefExecuteProcess(sandbox 1, no application) gpu-process "
                 "-> 0",
                 "cef_sandbox_info_destroy sandbox 1"}},
      {.name = "FailedInitialization",
       .environment = {{"TESSERA_SIM_INIT_EXIT_CODE", "5"}},
       .exit_code = 5,
       .trace = {"cef_sandbox_info_create -> sandbox 1",
                 "CefExecuteProcess(sandbox 1, no application) -> -1",
                 "CefInitialize(sandbox 1, application)",
                 "CefInitialize failed 5",
                 "cef_sandbox_info_destroy sandbox 1"}},
      {.name = "NormalRun",
       .environment = {{"TESSERA_SIM_AUTOCLOSE", "1"}},
       .exit_code = 0,
       // The browser gains the focus once, when it comes; the load that ends
       // afterwards finds it focused still.
       .standard_output = "FOCUS GOTTEN\n",
       .trace = {"cef_sandbox_info_create -> sandbox 1",
                 "CefExecuteProcess(sandbox 1, no application) -> -1",
                 "CefInitialize(sandbox 1, application)",
                 "CefRunMessageLoop",
                 "OnContextInitialized",
                 "CreateBrowserView " + start,
                 "view 1 GetBrowserRuntimeStyle -> 2",
                 "CreateTopLevelWindow window 1",
                 "window 1 GetWindowRuntimeStyle -> 2",
                 "window 1 GetInitialShowState -> 3",
                 "window 1 GetParentWindow -> none",
                 "window 1 GetInitialBounds",
                 "window 1 IsFrameless -> false, CanResize -> true, "
                 "CanMaximize -> true, CanMinimize -> true",
                 "window 1 GetPreferredSize -> 800x600",
                 "window 1 OnWindowCreated",
                 "window 1 Maximize",
                 "window 1 AddChildView",
                 "window 1 Show",
                 "window 1 Maximize",
                 "window 1 RequestFocus",
                 "browser 1 created " + start,
                 "browser 1 OnAfterCreated",
                 "window 1 SetWindowDisplayAffinity 1",
                 "browser 1 OnSetFocus -> false",
                 "browser 1 OnGotFocus",
                 "browser 1 OnBrowserCreated",
                 "browser 1 frame 0 OnLoadError -105 " + start,
                 "browser 1 frame 0 OnLoadStart " + error_page,
                 "browser 1 frame 0 OnLoadEnd 200",
                 "the simulated user closes window 1",
                 "window 1 close requested",
                 "browser 1 close started",
                 "window 1 CanClose -> false",
                 "browser 1 DoClose -> false",
                 "window 1 close requested",
                 "window 1 CanClose -> true",
                 "window 1 OnWindowClosing",
                 "browser 1 OnBrowserDestroyed",
                 "browser 1 OnBeforeClose",
                 "CefQuitMessageLoop",
                 "window 1 OnWindowDestroyed",
                 "CefRunMessageLoop returned",
                 "CefShutdown",
                 "cef_sandbox_info_destroy sandbox 1"}},
      // The entry returns before any runtime call that could go wrong, as a
      // failed start and with a record. The simulated user would close a
      // window that opened all the same.
      {.name = "OtherInterfaceVersion",
       .environment = {{"TESSERA_SIM_AUTOCLOSE", "1"}},
       .other_interface_version = true,
       .exit_code = 1,
       .error_record = "the runtime library's interface version",
       .trace = {}},
  };
}

#endif  // TESSERA_TESTS_SHELL_EXIT_PATHS_H_
