// The application object of the browser process.

#ifndef TESSERA_APP_SHELL_APP_H_
#define TESSERA_APP_SHELL_APP_H_

#include "include/cef_app.h"

// One object is both the application and its browser-process handler: it returns itself from
// GetBrowserProcessHandler, which is how CEF reaches the callbacks below. Its lifetime follows its
// reference count, so it is not copyable.
class ShellApp : public CefApp, public CefBrowserProcessHandler {
 public:
  ShellApp() = default;
  ShellApp(const ShellApp&) = delete;
  ShellApp& operator=(const ShellApp&) = delete;

  // CefApp:
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override {
    return this;
  }

  // CefBrowserProcessHandler:
  void OnContextInitialized() override;
  CefRefPtr<CefClient> GetDefaultClient() override;

 private:
  IMPLEMENT_REFCOUNTING(ShellApp);
};

#endif  // TESSERA_APP_SHELL_APP_H_
