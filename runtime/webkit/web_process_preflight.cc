/*
 * Finds out from the UI process whether a web process could reach the display and whether
 * bubblewrap can set up a sandbox. The error functions and Finish answer with text: empty when
 * nothing was found wrong, otherwise the reason. The display check goes by the kind of GdkDisplay,
 * derives a socket path from the display's name and looks for a socket there. The sandbox check
 * starts a child process in its constructor and collects the outcome in Finish, so other work can
 * run in between.
 */
#include "runtime/webkit/web_process_preflight.h"

#include <sys/stat.h>

#include <string_view>

#include <gdk/wayland/gdkwayland.h>
#include <gdk/x11/gdkx.h>

namespace wk {

namespace {

// Where WebKit runs bubblewrap from; it does not search the path.
constexpr char kBubblewrap[] = "/usr/bin/bwrap";

// bubblewrap's first line names the step that failed.
std::string FirstLine(const char* text) {
  // Null counts as empty text. Without a newline the whole text is kept, and trailing white space
  // goes: "a \nb" gives "a".
  std::string_view view = text ? text : "";
  view = view.substr(0, view.find('\n'));
  while (!view.empty() && g_ascii_isspace(view.back()))
    view.remove_suffix(1);
  return std::string(view);
}

bool IsSocket(const std::string& path) {
  // A path that cannot be examined, for whatever reason, counts as no socket; a symbolic link to a
  // socket counts as one.
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

// ":1.0" gives "/tmp/.X11-unix/X1", the screen number being cut off. "host:0", ":" and ":a" name
// no local display and give an empty string.
std::string LocalDisplaySocket(const std::string& display_name) {
  if (display_name.size() < 2 || display_name.front() != ':')
    return std::string();
  const std::string_view rest = std::string_view(display_name).substr(1);
  const std::string_view number = rest.substr(0, rest.find('.'));
  if (number.empty() ||
      number.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::string();
  }
  return "/tmp/.X11-unix/X" + std::string(number);
}

std::string X11SocketError(const std::string& display_name) {
  const std::string socket = LocalDisplaySocket(display_name);
  // An empty path means a display that is not local by its name, so there is no socket to miss and
  // no error.
  if (socket.empty() || IsSocket(socket))
    return std::string();
  // The UI process got in through the abstract socket, which the web
  // process's own network namespace does not share.
  return "the display's socket " + socket +
         " is missing (DISPLAY=" + display_name +
         "), and the web process can reach it no other way";
}

// With "wayland-1" and "/run/user/1000" this gives "/run/user/1000/wayland-1"; a null name stands
// for "wayland-0". An absolute path gives an empty string.
std::string WaylandDisplaySocket(const char* display_name,
                                 const std::string& runtime_dir) {
  const char* name = display_name ? display_name : "wayland-0";
  if (g_path_is_absolute(name))
    return std::string();
  gchar* path = g_build_filename(runtime_dir.c_str(), name, nullptr);
  std::string socket(path);
  g_free(path);
  return socket;
}

std::string WaylandSocketError(const char* display_name,
                               const std::string& runtime_dir) {
  const std::string variable =
      display_name ? std::string("WAYLAND_DISPLAY=") + display_name
                   : std::string("WAYLAND_DISPLAY unset");
  const std::string socket = WaylandDisplaySocket(display_name, runtime_dir);
  // Unlike in X11SocketError, an empty path is an error here.
  if (socket.empty()) {
    return variable +
           " is a path, which WebKit does not bind into the web process's"
           " sandbox: it binds only a socket named under XDG_RUNTIME_DIR (" +
           runtime_dir + ")";
  }
  if (IsSocket(socket))
    return std::string();
  // The UI process was handed its connection (WAYLAND_SOCKET), or the
  // socket went after it connected.
  return "the Wayland display's socket " + socket + " is missing (" + variable +
         "), and the web process can reach it no other way";
}

std::string DisplaySocketError(GdkDisplay* display) {
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    // The runtime folder as WebKit reads it: from GLib, which keeps the
    // value it read first.
    return WaylandSocketError(g_getenv("WAYLAND_DISPLAY"),
                              g_get_user_runtime_dir());
  }
  if (GDK_IS_X11_DISPLAY(display))
    return X11SocketError(gdk_display_get_name(display));
  return std::string();
}

// Runs `true` in new IPC, network, PID and UTS namespaces with the whole file system bound
// read-only, so a failure points to the sandbox's setup rather than to the program in it. Does not
// wait for the child.
SandboxProbe::SandboxProbe() {
  const char* const argv[] = {kBubblewrap,
                              "--unshare-ipc",
                              "--unshare-net",
                              "--unshare-pid",
                              "--unshare-uts",
                              "--die-with-parent",
                              "--ro-bind",
                              "/",
                              "/",
                              "true",
                              nullptr};
  GError* error = nullptr;
  process_ = g_subprocess_newv(
      argv,
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                    G_SUBPROCESS_FLAGS_STDERR_PIPE),
      &error);
  if (!process_) {
    // Kept for Finish to return, as a constructor has no result.
    spawn_error_ = error->message;
    g_error_free(error);
  }
}

SandboxProbe::~SandboxProbe() {
  // Finish clears process_, so this ends only a probe whose outcome was never collected.
  if (process_) {
    g_subprocess_force_exit(process_);
    g_object_unref(process_);
  }
}

// Blocks until the child has ended. The outcome can be had once: a second call finds process_ null
// and returns spawn_error_, which is empty if the child had started.
std::string SandboxProbe::Finish() {
  if (!process_)
    return spawn_error_;
  char* error_output = nullptr;
  GError* error = nullptr;
  std::string reason;
  if (!g_subprocess_communicate_utf8(process_, nullptr, nullptr, nullptr,
                                     &error_output, &error)) {
    reason = error->message;
    g_error_free(error);
  } else if (!g_subprocess_get_successful(process_)) {
    reason = FirstLine(error_output);
    // An empty reason would read as success, so a silent failure gets a text of its own.
    if (reason.empty())
      reason = std::string(kBubblewrap) + " failed";
  }
  g_free(error_output);
  g_clear_object(&process_);
  return reason;
}

}  // namespace wk
