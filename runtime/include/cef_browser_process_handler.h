// Browser-process callbacks of the application object.

#ifndef CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
#define CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_client.h"
#include "include/cef_command_line.h"
#include "include/cef_preference.h"

// Takes the browser-process events of the application object and answers them with empty bodies,
// false or null, until the implementation that CefApp hands out in GetBrowserProcessHandler
// overrides the ones it needs.
class CefRequestContextHandler;

class CefBrowserProcessHandler : public virtual CefBaseRefCounted {
 public:
  // CefRawPtr holds no reference, so an override that stores the registrar does not keep it alive
  // after the call.
  virtual void OnRegisterCustomPreferences(
      cef_preferences_type_t type,
      CefRawPtr<CefPreferenceRegistrar> registrar) {}
  virtual void OnContextInitialized() {}
  virtual void OnBeforeChildProcessLaunch(
      CefRefPtr<CefCommandLine> command_line) {}
  virtual bool OnAlreadyRunningAppRelaunch(
      CefRefPtr<CefCommandLine> command_line,
      const CefString& current_directory) {
    return false;
  }
  virtual void OnScheduleMessagePumpWork(int64_t delay_ms) {}
  virtual CefRefPtr<CefClient> GetDefaultClient() { return nullptr; }
  virtual CefRefPtr<CefRequestContextHandler>
  GetDefaultRequestContextHandler() {
    return nullptr;
  }
};

#endif  // CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
