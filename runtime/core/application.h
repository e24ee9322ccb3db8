// The application object the browser process was initialised with: the
// runtime's calls into it at start-up, and its default client.

#ifndef TESSERA_RUNTIME_CORE_APPLICATION_H_
#define TESSERA_RUNTIME_CORE_APPLICATION_H_

#include "include/cef_app.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_client.h"

namespace core {

class Application {
 public:
  static Application& Get();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Once the engine is initialised: OnBeforeCommandLineProcessing, then
  // OnContextInitialized, posted so that it runs inside the message loop.
  void Start(CefRefPtr<CefApp> app);
  // The application's client for browsers opened without one, or null.
  CefRefPtr<CefClient> DefaultClient() const;
  // The runtime shuts down: it lets the application go.
  void Release();

 private:
  Application() = default;

  CefRefPtr<CefApp> app_;
  CefRefPtr<CefBrowserProcessHandler> browser_process_handler_;
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_APPLICATION_H_
