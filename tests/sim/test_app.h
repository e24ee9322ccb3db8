// An application object for the engine's tests: it is its own browser
// process handler and notes when the context is ready.

#ifndef TESSERA_TESTS_SIM_TEST_APP_H_
#define TESSERA_TESTS_SIM_TEST_APP_H_

#include <functional>

#include "include/cef_app.h"

class TestApp : public CefApp, public CefBrowserProcessHandler {
 public:
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override {
    ++handler_requests;
    return this;
  }
  void OnContextInitialized() override {
    ++context_initialized;
    if (on_context_initialized)
      on_context_initialized();
  }

  int handler_requests = 0;
  int context_initialized = 0;
  std::function<void()> on_context_initialized;

 private:
  IMPLEMENT_REFCOUNTING(TestApp);
};

#endif  // TESSERA_TESTS_SIM_TEST_APP_H_
