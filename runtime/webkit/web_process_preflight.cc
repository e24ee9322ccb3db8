#include "runtime/webkit/web_process_preflight.h"

#include <sys/stat.h>

#include <string_view>

namespace wk {

namespace {

// Where WebKit runs bubblewrap from; it does not search the path.
constexpr char kBubblewrap[] = "/usr/bin/bwrap";

// WebKit's own switch for running without the sandbox.
constexpr char kSandboxOffVariable[] =
    "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS";

bool SandboxDisabled() {
  const char* value = g_getenv(kSandboxOffVariable);
  return value && std::string_view(value) != "0";
}

// bubblewrap's first line names the step that failed.
std::string FirstLine(const char* text) {
  std::string_view view = text ? text : "";
  view = view.substr(0, view.find('\n'));
  while (!view.empty() && g_ascii_isspace(view.back()))
    view.remove_suffix(1);
  return std::string(view);
}

}  // namespace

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

std::string DisplaySocketError(const std::string& display_name) {
  const std::string socket = LocalDisplaySocket(display_name);
  struct stat info;
  if (socket.empty() ||
      (stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))) {
    return std::string();
  }
  // The UI process got in through the abstract socket, which the web
  // process's own network namespace does not share.
  return "the display's socket " + socket +
         " is missing (DISPLAY=" + display_name +
         "), and the web process can reach it no other way";
}

SandboxProbe::SandboxProbe() {
  if (SandboxDisabled())
    return;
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
    spawn_error_ = error->message;
    g_error_free(error);
  }
}

SandboxProbe::~SandboxProbe() {
  if (process_) {
    g_subprocess_force_exit(process_);
    g_object_unref(process_);
  }
}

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
    if (reason.empty())
      reason = std::string(kBubblewrap) + " failed";
  }
  g_free(error_output);
  g_clear_object(&process_);
  return reason;
}

}  // namespace wk
