// Checks, before the web context starts, what the web process needs at launch
// that WebKit cannot report: when its sandbox cannot start or the display
// cannot be reached from inside it, the web process dies at once and WebKit
// aborts the whole program instead of reporting a failure.

#ifndef TESSERA_RUNTIME_WEBKIT_WEB_PROCESS_PREFLIGHT_H_
#define TESSERA_RUNTIME_WEBKIT_WEB_PROCESS_PREFLIGHT_H_

#include <string>

#include <gdk/gdk.h>
#include <gio/gio.h>

namespace wk {

// The display server socket a web process needs for an X display name, or
// empty when it needs none: WebKit binds the socket of a local display
// (":N", ":N.S") into the sandbox, and only that form depends on it.
std::string LocalDisplaySocket(const std::string& display_name);

// The reason the web process could not reach the X display `display_name`
// through its socket, or empty when it can.
std::string X11SocketError(const std::string& display_name);

// The Wayland socket WebKit binds into the sandbox, for WAYLAND_DISPLAY
// `display_name` (null when unset) and the user runtime folder: the name
// under the runtime folder, "wayland-0" when unset, as the UI process looks
// for it. Empty for a name that is a path: WebKit joins it to the runtime
// folder all the same and binds nothing, while the web process connects to
// the path, which its sandbox does not show.
std::string WaylandDisplaySocket(const char* display_name,
                                 const std::string& runtime_dir);

// The reason the web process could not reach the Wayland display through its
// socket, or empty when it can.
std::string WaylandSocketError(const char* display_name,
                               const std::string& runtime_dir);

// The reason the web process could not reach the server of `display`, which
// GDK opened over X11 or Wayland, from inside its sandbox, or empty when it
// can. The web process always has its sandbox: the environment guard clears
// WebKit's switch for running without one.
std::string DisplaySocketError(GdkDisplay* display);

// Starts the sandbox WebKit starts its web processes in, with the same
// namespaces, around a program that does nothing. It runs while GTK starts,
// which takes longer.
class SandboxProbe {
 public:
  SandboxProbe();
  SandboxProbe(const SandboxProbe&) = delete;
  SandboxProbe& operator=(const SandboxProbe&) = delete;
  ~SandboxProbe();

  // Waits for the probe: the reason the sandbox cannot start, or empty when
  // it started.
  std::string Finish();

 private:
  GSubprocess* process_ = nullptr;
  std::string spawn_error_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_WEB_PROCESS_PREFLIGHT_H_
