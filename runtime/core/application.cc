/*
 * Holds the application object from start-up until Release, with the process handler that Start
 * fetched from it once.
 */
#include "runtime/core/application.h"

#include "include/cef_command_line.h"
#include "runtime/core/engine_hooks.h"
#include "runtime/core/process.h"

namespace core {

// static
Application& Application::Get() {
  static auto* const application = new Application();
  return *application;
}

void Application::Start(CefRefPtr<CefApp> app) {
  app_ = app;
  if (app_) {
    app_->OnBeforeCommandLineProcessing(
        CefString(), CefCommandLine::GetGlobalCommandLine()->Copy());
    browser_process_handler_ = app_->GetBrowserProcessHandler();
  }
  EngineHooks::Get().PostUiTask([this] {
    EngineHooks& engine = EngineHooks::Get();
    // Checked when the task runs, not when it is posted: Release may have dropped the handler in
    // between.
    if (!browser_process_handler_ || !Process::Get().IsInitialized())
      return;
    engine.Trace("OnContextInitialized");
    browser_process_handler_->OnContextInitialized();
  });
}

CefRefPtr<CefClient> Application::DefaultClient() const {
  return browser_process_handler_ ? browser_process_handler_->GetDefaultClient()
                                  : nullptr;
}

void Application::Release() {
  // The members are null before the locals let go, so an application whose destructor calls
  // DefaultClient gets null, not a handler being released.
  CefRefPtr<CefBrowserProcessHandler> handler;
  handler.swap(browser_process_handler_);
  CefRefPtr<CefApp> app;
  app.swap(app_);
}

}  // namespace core
