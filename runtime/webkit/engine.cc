#include "runtime/webkit/engine.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtk/gtk.h>

#include "include/base/cef_logging.h"
#include "runtime/common/process_command_line.h"
#include "runtime/webkit/environment_guard.h"
#include "runtime/webkit/io_thread.h"
#include "runtime/webkit/recent_files.h"
#include "runtime/webkit/render_path.h"
#include "runtime/webkit/startup_trace.h"
#include "runtime/webkit/ui_thread.h"
#include "runtime/webkit/web_process_preflight.h"
#include "runtime/webkit/web_runtime.h"

namespace wk {

namespace {

// CefInitialize fails with this exit code when the environment holds what
// the program loader already acted on, no display can be opened or the web
// process could not start.
constexpr int kStartFailureExitCode = 1;

// WebKit's threads hand work to this thread's main loop until its helper
// processes are gone; the loop runs until nothing has come for
// `quiet_period` (at most `longest_wait`), so that this work is done rather
// than left queued.
void RunUntilQuiet(gint64 quiet_period, gint64 longest_wait) {
  const gint64 start = g_get_monotonic_time();
  gint64 last_work = start;
  for (gint64 now = start;
       now - last_work < quiet_period && now - start < longest_wait;
       now = g_get_monotonic_time()) {
    if (g_main_context_iteration(nullptr, FALSE))
      last_work = g_get_monotonic_time();
    else
      g_usleep(5 * G_TIME_SPAN_MILLISECOND);
  }
}

// Why the web process would die at launch, which WebKit answers by aborting
// the program; empty when nothing is known to stop it.
std::string WebProcessStartFailure(SandboxProbe& sandbox_probe) {
  const std::string sandbox_error = sandbox_probe.Finish();
  if (!sandbox_error.empty())
    return "the web process sandbox cannot start: " + sandbox_error;
  return DisplaySocketError(gdk_display_get_default());
}

std::string ProgramName() {
  const auto& arguments = cef_runtime::ProcessArguments();
  if (arguments.empty() || arguments.front().empty())
    return "tessera";
  return std::filesystem::path(arguments.front()).filename().string();
}

}  // namespace

Engine& Engine::Get() {
  static Engine* const engine = new Engine();
  return *engine;
}

std::optional<int> Engine::Start(const CefSettings& settings) {
  MarkStartup("CefInitialize");
  BindUiThread();
  // Before anything of GTK's, WebKit's or the libraries under them reads the
  // environment, and before the engine sets variables of its own.
  const std::string refused = GuardEnvironment();
  if (!refused.empty()) {
    LOG(ERROR) << refused;
    return kStartFailureExitCode;
  }
  MakeOwnDirectory();
  // Before GTK starts: the window class the window system sees.
  g_set_prgname(ProgramName().c_str());
  // Before GTK: it sets up GL as it opens the display.
  SelectRenderPath();
  MarkStartup("rendering path chosen");
  // Runs while GTK connects to the display.
  SandboxProbe sandbox_probe;
  std::string failure;
  const bool gtk_started = gtk_init_check();
  EndDisplayQuestion();
  if (!gtk_started) {
    // GTK says nothing itself, and the entry reports nothing: without the
    // record a missing display is a silent exit.
    const char* display = g_getenv("DISPLAY");
    failure = std::string("cannot open a display (DISPLAY=") +
              (display ? display : "unset") + ")";
  } else {
    MarkStartup("GTK started");
    KeepRecentFilesOff();
    failure = WebProcessStartFailure(sandbox_probe);
    MarkStartup("web process checks done");
  }
  if (!failure.empty()) {
    LOG(ERROR) << failure;
    RemoveOwnDirectory();
    return kStartFailureExitCode;
  }
  IoThread::Get().Start();
  WebRuntime::Get().Start(settings);
  MarkStartup("web context made");
  main_loop_ = g_main_loop_new(nullptr, FALSE);
  return std::nullopt;
}

void Engine::RunLoop() {
  g_main_loop_run(main_loop_);
}

void Engine::QuitLoop() {
  if (main_loop_)
    g_main_loop_quit(main_loop_);
}

void Engine::Stop() {
  // The IO thread finishes what it was given; what it posts back runs below.
  IoThread::Get().Stop();
  // WebKit must hear of helper processes that ended while its objects still
  // live: told after they went, it crashes. A service manager's stop ends
  // them with the shell (a SIGTERM to every process of the service). A page
  // whose script never returns keeps the loop busy for good, hence the
  // short wait.
  RunUntilQuiet(50 * G_TIME_SPAN_MILLISECOND, G_TIME_SPAN_SECOND);
  WebRuntime::Get().Stop();
}

void Engine::End() {
  RunUntilQuiet(200 * G_TIME_SPAN_MILLISECOND, 3 * G_TIME_SPAN_SECOND);
  g_clear_pointer(&main_loop_, g_main_loop_unref);
  RemoveOwnDirectory();
}

void Engine::MakeOwnDirectory() {
  if (gchar* directory = g_dir_make_tmp("tessera-XXXXXX", nullptr)) {
    own_directory_ = directory;
    g_free(directory);
  } else {
    LOG(WARNING) << "cannot make the engine's own folder in "
                 << g_get_tmp_dir();
  }
  // Only this thread runs yet, and nothing has asked GLib for the home
  // folder, which it keeps once asked. What the environment sets already
  // stays, but a home that is not there (a system user's "/nonexistent")
  // crashes WebKit as it makes the web process's sandbox. Without a folder
  // of the engine's own, the root folder stands in: it is always there,
  // and a system user can write nothing in it.
  const char* home = g_getenv("HOME");
  if (!home || !std::filesystem::is_directory(home)) {
    LOG(WARNING) << "the home folder " << (home ? home : "(HOME unset)")
                 << " is not there; "
                 << (own_directory_.empty() ? "/"
                                            : "a folder of the engine's own")
                 << " stands in";
    g_setenv("HOME", own_directory_.empty() ? "/" : own_directory_.c_str(),
             TRUE);
  }
  if (own_directory_.empty())
    return;
  const std::filesystem::path own(own_directory_);
  const char* runtime_directory = g_getenv("XDG_RUNTIME_DIR");
  if (!runtime_directory || !*runtime_directory)
    g_setenv("XDG_RUNTIME_DIR", own_directory_.c_str(), TRUE);
  // The environment's own were cleared: a registry names the plugins to load
  // and a shader cache holds compiled code.
  g_setenv("GST_REGISTRY", (own / "gstreamer-registry.bin").c_str(), TRUE);
  g_setenv("MESA_SHADER_CACHE_DIR", (own / "mesa-shader-cache").c_str(), TRUE);
}

void Engine::RemoveOwnDirectory() {
  if (own_directory_.empty())
    return;
  std::error_code error;
  std::filesystem::remove_all(own_directory_, error);
  own_directory_.clear();
}

}  // namespace wk
