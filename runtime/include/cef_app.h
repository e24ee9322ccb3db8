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

// The process-level calls go in this order: CefInitialize, then on its UI
// thread CefRunMessageLoop (which returns after CefQuitMessageLoop), then
// CefShutdown. A call out of that order (CefInitialize while initialised,
// CefRunMessageLoop or CefShutdown before CefInitialize, off the UI thread
// or inside the running loop) does nothing, and the runtime reports it as
// misuse.

// Initialises the runtime in the browser process on the calling thread,
// which becomes the UI thread. On false, CefGetExitCode tells why.
CEF_EXPORT bool CefInitialize(const CefMainArgs& args,
                              const CefSettings& settings,
                              CefRefPtr<CefApp> application,
                              void* windows_sandbox_info);
CEF_EXPORT int CefGetExitCode();
// Ends the runtime, after the message loop has returned. What is still open
// closes first, without asking anyone: every Views window, in the order of
// creation, with the browsers its views hold, then every browser in a
// native window of its own, in the order of creation. Neither CanClose, nor
// the page's beforeunload, nor DoClose is asked; each client hears the end
// callbacks of a close once each (the window delegate's OnWindowClosing,
// the view delegate's OnBrowserDestroyed, OnBeforeClose, the view changes,
// OnWindowDestroyed), and no report of a load still under way follows
// OnBeforeClose. Then the runtime lets the application object go.
CEF_EXPORT void CefShutdown();
CEF_EXPORT void CefRunMessageLoop();
// Any thread.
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
