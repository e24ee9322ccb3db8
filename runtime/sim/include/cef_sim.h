// The sim engine's control API: scripts the simulated web, drives the
// simulated user and reports what the runtime saw and did.
//
// Everything here runs on the UI thread (the thread that called
// CefInitialize), typically inside a step queued with WhenIdle, or between
// RunUntilIdle calls in a test that initialised the runtime itself.
// Browsers, frames and windows are named by the ids in their records.

#ifndef TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_H_
#define TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cef_sim_records.h"
#include "cef_sim_script.h"
#include "include/internal/cef_types.h"

namespace sim {

class Engine {
 public:
  static Engine& Get();

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Shuts the runtime down if needed and forgets every script, record and
  // pending step.
  void Reset();

  // --- Process ---
  // The next CefInitialize fails and CefGetExitCode returns `exit_code`.
  void FailInitialize(int exit_code);
  bool IsInitialized() const;
  // Copies of what CefInitialize was given and built; valid until Reset.
  const CefSettings& Settings() const;
  std::string UserAgent() const;
  int QuitMessageLoopCalls() const;
  // "Browser x1", ... left alive after the last CefShutdown.
  std::vector<std::string> LeaksAtShutdown() const;
  // The engine's events in order; also what TESSERA_SIM_TRACE receives.
  // The process's entry calls name what they were given, so that a trace
  // tells which sandbox information went where:
  // "cef_sandbox_info_create -> sandbox 1",
  // "CefExecuteProcess(sandbox 1, no application) -> -1",
  // "CefInitialize(sandbox 1, application)", ...
  std::vector<std::string> Events() const;
  // Broken expectations: stalls, leaks, misuse. Each is also printed.
  std::vector<std::string> Failures() const;
  // The loop went idle with no step left and nobody quit it.
  bool Stalled() const;

  // --- Steps ---
  // Queues `step` to run on the UI thread the next time the message loop
  // is idle (no UI task queued, no IO work pending).
  void WhenIdle(std::function<void()> step);
  // For a test whose own thread is the UI thread: runs tasks, waiting for
  // the IO thread as needed, until idle. Runs no step.
  void RunUntilIdle();

  // --- The simulated web ---
  // What `url` (exact) answers; unknown URLs fail with
  // ERR_NAME_NOT_RESOLVED.
  void SetOrigin(const std::string& url, Page page);
  // The next browser created gets this runtime style, whatever was asked.
  void ForceNextBrowserRuntimeStyle(cef_runtime_style_t style);

  // --- The page and the user ---
  // The frame's own page navigates it, by a link the user clicked.
  void Navigate(int browser_id, const std::string& url, int frame = 0);
  // The page in frame `from` takes frame `target` to `url`: a link or a
  // script (GET), or a form (`method` POST); a sub-frame's link with
  // target=_top has the main frame (0) as its target.
  void NavigateFrom(int browser_id,
                    int from,
                    int target,
                    const std::string& url,
                    const std::string& method = "GET",
                    bool user_gesture = true);
  // The page goes back in its main frame's session history.
  void GoBack(int browser_id);
  void LoadSubResource(int browser_id, SubResource resource, int frame = 0);
  void RequestPopup(int browser_id, PopupRequest popup, int frame = 0);
  void SetTitle(int browser_id, const std::string& title);
  // Aborts the frame's load in progress with ERR_ABORTED.
  void CancelLoad(int browser_id, int frame = 0);
  // The user clicking a top-level window's close button.
  void RequestClose(int window_id);
  // The window manager changes a Views window's state on its own (its
  // title-bar buttons, a key of its own, another program's request):
  // CEF_SHOW_STATE_MINIMIZED, CEF_SHOW_STATE_MAXIMIZED, or
  // CEF_SHOW_STATE_NORMAL (shown and not maximised).
  void WindowManagerSets(int window_id, cef_show_state_t state);
  // From now on the system refuses top-level window `window_id` a display
  // affinity, as Windows does for a window of another process or one it
  // cannot compose.
  void RefuseDisplayAffinity(int window_id);
  // The user clicking outside every browser.
  void TakeFocusAway();
  // One native key event of the user's, by its type: KEYEVENT_RAWKEYDOWN
  // a key going down (the runtime adds its KEYEVENT_CHAR when it types a
  // character), KEYEVENT_KEYUP the key coming up, KEYEVENT_KEYDOWN a press
  // joined with its character, KEYEVENT_CHAR a character an input method
  // typed. The runtime's key protocol decides who hears of which event.
  void PressKey(int browser_id, const CefKeyEvent& event);
  void RightClickOn(int browser_id, const RightClick& click);
  // What the runtime does for its developer-tools command.
  void ShowDevTools(int browser_id);
  // What the page asks of the desktop. Each request's end is added to the
  // browser's `desktop` record.
  void OpenFileChooser(int browser_id,
                       cef_file_dialog_mode_t mode = FILE_DIALOG_OPEN);
  void Print(int browser_id);
  // Without a client's refusal, a dropped file or link opens in the main
  // frame, as the runtime does with a drop the page does not take.
  void DropOn(int browser_id, Drop drop);
  // The page starts a drag of what `drag` holds, and the user drops it on
  // another program's window, which gets it unless the client keeps the
  // drag inside.
  void DragOutOf(int browser_id, Drop drag);
  // The page puts `text` on the desktop's `type`: its copy or cut, a
  // script's write, or, for the selection, text selected in it.
  void CopyFromPage(int browser_id,
                    cef_clipboard_type_t type,
                    std::string text);
  // The user pastes what the desktop's `type` holds into the page: a paste
  // key, or the middle button for the selection.
  void PasteIntoPage(int browser_id, cef_clipboard_type_t type);
  // Another program puts `text` on the desktop's `type`.
  void SetDesktopClipboard(cef_clipboard_type_t type, std::string text);
  // `devices`: cef_media_access_permission_types_t bits.
  void RequestMediaAccess(int browser_id, uint32_t devices);
  // `permissions`: cef_permission_request_types_t bits.
  void RequestPermission(int browser_id, uint32_t permissions);
  // The page enters or leaves fullscreen; entered, the browser's window
  // shows fullscreen.
  void RequestFullscreen(int browser_id, bool fullscreen);
  // The process that runs the browser's page ends (a crash, the memory
  // limit, a kill from outside): its loads stop, its sub-frames go, and the
  // main frame keeps its address without a document. What the client
  // hears is the runtime's (core::Browser::OnRenderProcessTerminated).
  void TerminateRenderProcess(int browser_id,
                              cef_termination_status_t status,
                              int error_code = 0);

  // --- Observations ---
  std::vector<BrowserRecord> Browsers() const;
  std::optional<BrowserRecord> Browser(int browser_id) const;
  std::vector<WindowRecord> Windows() const;
  std::optional<WindowRecord> Window(int window_id) const;
  // The browser that has the keyboard focus; 0 for none.
  int FocusedBrowser() const;
  std::vector<RequestRecord> Requests() const;
  std::vector<MenuRecord> MenusShown() const;
  // What the desktop's `type` holds.
  std::string DesktopClipboard(cef_clipboard_type_t type) const;
  std::vector<RuntimeKeyRecord> RuntimeKeyActions() const;

 private:
  Engine() = default;
};

// Resets the engine on construction and destruction: one per test.
class ScopedEngine {
 public:
  ScopedEngine() { Engine::Get().Reset(); }
  ~ScopedEngine() { Engine::Get().Reset(); }
  ScopedEngine(const ScopedEngine&) = delete;
  ScopedEngine& operator=(const ScopedEngine&) = delete;

  Engine* operator->() const { return &Engine::Get(); }
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_H_
