// The native steps of the browser process's life on WebKit: starting GTK
// and WebKit, the GLib main loop, and letting them go at shutdown. The life
// cycle itself, its checks and its exit code are the core's
// (runtime/core/process.h).

#ifndef TESSERA_RUNTIME_WEBKIT_ENGINE_H_
#define TESSERA_RUNTIME_WEBKIT_ENGINE_H_

#include <optional>
#include <string>

#include <glib.h>

#include "include/internal/cef_types.h"

namespace wk {

class Engine {
 public:
  static Engine& Get();

  // The calling thread becomes the UI thread. The exit code of a start
  // that failed, or nothing.
  std::optional<int> Start(const CefSettings& settings);
  void RunLoop();
  // Any thread.
  void QuitLoop();
  // While the runtime still counts as initialised, with nothing open.
  void Stop();
  // Once the core let the application go.
  void End();

 private:
  Engine() = default;

  // WebKit keeps its sandbox's bookkeeping under the user runtime folder,
  // which falls back to the home folder's cache when there is none, and the
  // web process's media and graphics libraries keep caches of their own in
  // the home folder's cache. A private temporary folder, removed at
  // shutdown, takes all of it, so the home folder stays untouched.
  void MakeOwnDirectory();
  void RemoveOwnDirectory();

  GMainLoop* main_loop_ = nullptr;
  std::string own_directory_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_ENGINE_H_
