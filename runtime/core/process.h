// The browser process's life as the runtime runs it, the same on every
// engine: not initialised, initialised, its message loop running, shut
// down (and, for a test engine, initialised again). The core checks each
// entry call against that state, reports a call out of place as misuse and
// does nothing for it; the engine performs only the native steps.
//
// Shutdown with windows or browsers still open: every Views window still
// open is destroyed, in the order of creation, with the browsers its views
// hold; then every browser still open in a native window of its own is
// destroyed, in the order of creation. Neither the window's delegate
// (CanClose) nor the page (beforeunload) nor the client (DoClose) is asked;
// each client hears the end callbacks a closing browser and window give
// (OnWindowClosing, OnBrowserDestroyed, OnBeforeClose, the view and window
// changes, OnWindowDestroyed), once each, before the engine stops. A load
// still under way ends with its browser: no report of it follows
// OnBeforeClose.

#ifndef TESSERA_RUNTIME_CORE_PROCESS_H_
#define TESSERA_RUNTIME_CORE_PROCESS_H_

#include <atomic>

#include "include/cef_app.h"

namespace core {

class Process {
 public:
  static Process& Get();

  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The calling thread becomes the UI thread. On false CefGetExitCode
  // tells why; a call while initialised is misuse and changes nothing.
  bool Initialize(const CefSettings& settings, CefRefPtr<CefApp> app);
  // UI thread, initialised, and not inside the loop already.
  void RunMessageLoop();
  // Any thread.
  void QuitMessageLoop();
  // UI thread, initialised, outside the loop.
  void Shutdown();

  // Any thread (CefPostTask asks).
  bool IsInitialized() const {
    const State state = state_;
    return state == State::kInitialized || state == State::kLoopRunning;
  }
  int exit_code() const { return exit_code_; }

  // Shuts down what is still initialised, then forgets the last exit code:
  // a test engine's next test starts from a process that never started.
  void Reset();

 private:
  enum class State { kNotInitialized, kInitialized, kLoopRunning, kShutDown };

  Process() = default;

  // The shutdown protocol for what is still open (above).
  static void CloseWhatIsOpen();

  std::atomic<State> state_{State::kNotInitialized};
  int exit_code_ = 0;
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_PROCESS_H_
