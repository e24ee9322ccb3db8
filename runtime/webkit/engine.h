// The browser process as the webkit engine runs it: initialised or not, the
// application object, the message loop and the exit code.

#ifndef TESSERA_RUNTIME_WEBKIT_ENGINE_H_
#define TESSERA_RUNTIME_WEBKIT_ENGINE_H_

#include <atomic>
#include <string>

#include <glib.h>

#include "include/cef_app.h"

namespace wk {

class Engine {
 public:
  static Engine& Get();

  // The calling thread becomes the UI thread.
  bool Initialize(const CefSettings& settings, CefRefPtr<CefApp> app);
  void RunMessageLoop();
  // Any thread.
  void QuitMessageLoop();
  void Shutdown();

  bool initialized() const { return initialized_; }
  int exit_code() const { return exit_code_; }

 private:
  Engine() = default;

  // WebKit keeps its sandbox's bookkeeping under the user runtime folder,
  // which falls back to the home folder's cache when there is none, and the
  // web process's media and graphics libraries keep caches of their own in
  // the home folder's cache. A private temporary folder, removed at
  // shutdown, takes all of it, so the home folder stays untouched.
  void MakeOwnDirectory();
  void RemoveOwnDirectory();

  // Read from any thread (CefPostTask).
  std::atomic<bool> initialized_{false};
  int exit_code_ = 0;
  GMainLoop* main_loop_ = nullptr;
  std::string own_directory_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_ENGINE_H_
