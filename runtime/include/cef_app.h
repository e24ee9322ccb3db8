// The application object, the process-level runtime calls and the
// preferred-stack entry.

#ifndef CEF_INCLUDE_CEF_APP_H_
#define CEF_INCLUDE_CEF_APP_H_

#include "include/cef_base.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_command_line.h"
#include "include/internal/cef_export.h"
#include "include/internal/cef_types.h"

class CefSchemeRegistrar;

// Roles the application object may take on in other processes.
class CefRenderProcessHandler : public virtual CefBaseRefCounted {};
class CefResourceBundleHandler : public virtual CefBaseRefCounted {};

class CefMainArgs {
 public:
  CefMainArgs() = default;
  explicit CefMainArgs(HINSTANCE instance) : instance(instance) {}

  HINSTANCE instance = nullptr;
};

class CefApp : public virtual CefBaseRefCounted {
 public:
  virtual void OnBeforeCommandLineProcessing(
      const CefString& process_type,
      CefRefPtr<CefCommandLine> command_line) {}
  virtual void OnRegisterCustomSchemes(CefSchemeRegistrar* registrar) {}
  virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() {
    return nullptr;
  }
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() {
    return nullptr;
  }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() {
    return nullptr;
  }
};

// In a sub-process (a command line with "--type=..."), runs it and returns
// its exit code; in the browser process returns -1 at once.
CEF_EXPORT int CefExecuteProcess(const CefMainArgs& args,
                                 CefRefPtr<CefApp> application,
                                 void* windows_sandbox_info);

// Initialises the runtime in the browser process on the calling thread,
// which becomes the UI thread. On false, CefGetExitCode tells why.
CEF_EXPORT bool CefInitialize(const CefMainArgs& args,
                              const CefSettings& settings,
                              CefRefPtr<CefApp> application,
                              void* windows_sandbox_info);
CEF_EXPORT int CefGetExitCode();
CEF_EXPORT void CefShutdown();
CEF_EXPORT void CefRunMessageLoop();
CEF_EXPORT void CefQuitMessageLoop();

// Runs `entry` again on a new stack of the runtime's preferred size and
// returns its result. Returns a negative value when already running there,
// and 1 without calling `entry`, after an ERROR record naming both, when the
// runtime library's interface version differs from the one these headers
// describe.
using wWinMainPtr = int(APIENTRY*)(HINSTANCE, HINSTANCE, LPWSTR, int);
int CefRunWinMainWithPreferredStackSize(wWinMainPtr entry,
                                        HINSTANCE instance,
                                        LPWSTR command_line,
                                        int show_command);

#endif  // CEF_INCLUDE_CEF_APP_H_
