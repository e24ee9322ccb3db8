/*
 * Runs the process through its states, with the entry calls checking state_ before they touch the
 * engine. Initialize starts the native side and then the Application; Shutdown undoes this in
 * stages, closing windows and browsers while the engine still runs. Other code, such as
 * CefPostTask and Window::Create, relies on IsInitialized, so the point at which state_ changes
 * decides what client callbacks may do.
 */
#include "runtime/core/process.h"

#include <optional>
#include <vector>

#include "runtime/common/log_settings.h"
#include "runtime/core/application.h"
#include "runtime/core/browser.h"
#include "runtime/core/engine_hooks.h"
#include "runtime/core/resource_load.h"
#include "runtime/core/window.h"

namespace core {

// static
Process& Process::Get() {
  // Never deleted, so no destructor runs at exit while another thread may still ask for the state.
  static auto* const process = new Process();
  return *process;
}

bool Process::Initialize(const CefSettings& settings, CefRefPtr<CefApp> app) {
  EngineHooks& engine = EngineHooks::Get();
  if (IsInitialized()) {
    engine.ReportMisuse("CefInitialize called twice");
    return false;
  }
  cef_runtime::SetMinLogLevel(settings.log_severity);
  // A failure leaves state_ as it was, so IsInitialized stays false.
  if (const std::optional<int> failure = engine.StartNative(settings)) {
    exit_code_ = *failure;
    return false;
  }
  exit_code_ = 0;
  // Set before Start, so that tasks posted and windows created from inside it are accepted.
  state_ = State::kInitialized;
  Application::Get().Start(app);
  return true;
}

void Process::RunMessageLoop() {
  EngineHooks& engine = EngineHooks::Get();
  if (!IsInitialized() || !engine.OnUiThread()) {
    engine.ReportMisuse(
        "CefRunMessageLoop called outside the initialised UI thread");
    return;
  }
  if (state_ == State::kLoopRunning) {
    engine.ReportMisuse("CefRunMessageLoop called inside the message loop");
    return;
  }
  state_ = State::kLoopRunning;
  engine.RunNativeLoop();
  state_ = State::kInitialized;
}

void Process::QuitMessageLoop() {
  // state_ is left alone here; RunMessageLoop puts it back once the native loop returns.
  EngineHooks::Get().QuitNativeLoop();
}

void Process::Shutdown() {
  EngineHooks& engine = EngineHooks::Get();
  if (!IsInitialized()) {
    engine.ReportMisuse("CefShutdown without CefInitialize");
    return;
  }
  if (!engine.OnUiThread()) {
    engine.ReportMisuse("CefShutdown called outside the UI thread");
    return;
  }
  // What the loop's tasks still hold would be torn down under them.
  if (state_ == State::kLoopRunning) {
    engine.ReportMisuse("CefShutdown called inside the message loop");
    return;
  }
  // state_ still counts as initialised here, so a client may post tasks from its closing
  // callbacks.
  CloseWhatIsOpen();
  engine.StopNative();
  // Nothing can answer them any more: the IO thread has stopped.
  ResourceLoad::DropHeld();
  // From here on new tasks and windows are refused, before the Application lets go.
  state_ = State::kShutDown;
  Application::Get().Release();
  engine.EndNative();
}

void Process::Reset() {
  if (IsInitialized())
    Shutdown();
  state_ = State::kNotInitialized;
  exit_code_ = 0;
}

// static
void Process::CloseWhatIsOpen() {
  // Windows go first and take their views' browsers along, so the list asked for next holds just
  // the rest.
  Window::DestroyAll();
  for (const CefRefPtr<Browser>& browser : EngineHooks::Get().OpenBrowsers())
    browser->Destroy();
}

}  // namespace core
