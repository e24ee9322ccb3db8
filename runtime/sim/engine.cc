// The control API: thin entry points onto the engine's parts.

#include <utility>

#include "cef_sim.h"
#include "runtime/core/process.h"
#include "runtime/core/window.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/context_menu.h"
#include "runtime/sim/desktop_clipboard.h"
#include "runtime/sim/desktop_requests.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/focus.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/idle_steps.h"
#include "runtime/sim/input_records.h"
#include "runtime/sim/keyboard.h"
#include "runtime/sim/native_window.h"
#include "runtime/sim/navigator.h"
#include "runtime/sim/popups.h"
#include "runtime/sim/process_context.h"
#include "runtime/sim/registry.h"
#include "runtime/sim/task_loop.h"
#include "runtime/sim/web.h"

namespace sim {

namespace {

// The open browser, or null with a failure recorded: a test that drives a
// browser that is not there has gone wrong.
BrowserImpl* OpenBrowser(int browser_id, const char* call) {
  BrowserImpl* browser = Registry::Get().FindBrowser(browser_id);
  if (!browser) {
    // The failure is logged instead of thrown, and callers skip their work on null. GoBack with a
    // wrong id 7 leaves "GoBack: no open browser 7" among the failures and does nothing else.
    EventLog::Get().AddFailure(std::string(call) + ": no open browser " +
                               std::to_string(browser_id));
  }
  return browser;
}

// Finds a frame in two steps and records at most one failure: OpenBrowser reports a missing
// browser, and only when the browser exists is a missing frame reported here. CancelLoad on frame
// 2 of browser 3 without such a frame gives "CancelLoad: browser 3 has no frame 2".
FrameImpl* LiveFrame(int browser_id, int frame, const char* call) {
  BrowserImpl* browser = OpenBrowser(browser_id, call);
  FrameImpl* live = browser ? browser->frame(frame) : nullptr;
  if (browser && !live) {
    EventLog::Get().AddFailure(std::string(call) + ": browser " +
                               std::to_string(browser_id) + " has no frame " +
                               std::to_string(frame));
  }
  return live;
}

// The switch has no default, so a status it does not list leaves it and gets the general sentence
// at the end.
std::string TerminationText(cef_termination_status_t status) {
  switch (status) {
    case TS_ABNORMAL_TERMINATION:
      return "the render process ended abnormally";
    case TS_PROCESS_WAS_KILLED:
      return "the render process was killed";
    case TS_PROCESS_CRASHED:
      return "the render process crashed";
    case TS_PROCESS_OOM:
      return "the render process ran out of memory";
    case TS_LAUNCH_FAILED:
      return "the render process could not start";
    case TS_INTEGRITY_FAILURE:
      return "the render process failed its code integrity check";
  }
  return "the render process ended";
}

}  // namespace

// Allocated once and never deleted, so the reference stays valid even for code that runs while the
// process exits.
Engine& Engine::Get() {
  static Engine* const engine = new Engine();
  return *engine;
}

// The order matters at the end: the event log is cleared last, so that anything the resets before
// it log does not show up in the next test's events or failures.
void Engine::Reset() {
  ProcessContext::Get().Reset();
  IdleSteps::Get().Reset();
  Registry::Get().Reset();
  Focus::Get().Reset();
  Web::Get().Reset();
  InputRecords::Get().Reset();
  // The sim:: is needed, because inside Engine the plain name finds the member function
  // DesktopClipboard and not the class.
  sim::DesktopClipboard::Get().Reset();
  EventLog::Get().Clear();
}

void Engine::FailInitialize(int exit_code) {
  ProcessContext::Get().FailNextInitialize(exit_code);
}

bool Engine::IsInitialized() const {
  return core::Process::Get().IsInitialized();
}

// A reference, unlike the values its neighbours return: a caller that needs the settings past
// Reset must copy them.
const CefSettings& Engine::Settings() const {
  return ProcessContext::Get().settings();
}

std::string Engine::UserAgent() const {
  return ProcessContext::Get().user_agent();
}

int Engine::QuitMessageLoopCalls() const {
  return ProcessContext::Get().quit_calls();
}

std::vector<std::string> Engine::LeaksAtShutdown() const {
  return ProcessContext::Get().leaks();
}

std::vector<std::string> Engine::Events() const {
  return EventLog::Get().Events();
}

std::vector<std::string> Engine::Failures() const {
  return EventLog::Get().Failures();
}

// Set when IdleSteps::OnIdle gives up, and kept after the loop has ended, until Reset clears it.
bool Engine::Stalled() const {
  return IdleSteps::Get().stalled();
}

// Steps run in the order they were queued, one for each time the loop goes idle, so a step sees
// the finished work of the tasks that the step before it posted.
void Engine::WhenIdle(std::function<void()> step) {
  IdleSteps::Get().Add(std::move(step));
}

void Engine::RunUntilIdle() {
  // On a wrong thread, or before the runtime is initialised, nothing is run: the misuse is
  // recorded and the call returns.
  if (!TaskLoop::Get().OnUiThread()) {
    EventLog::Get().AddFailure(
        "RunUntilIdle called outside the initialised UI thread");
    return;
  }
  TaskLoop::Get().RunUntilIdle();
}

void Engine::SetOrigin(const std::string& url, Page page) {
  Web::Get().SetOrigin(url, std::move(page));
}

void Engine::ForceNextBrowserRuntimeStyle(cef_runtime_style_t style) {
  Registry::Get().ForceNextRuntimeStyle(style);
}

// The frame is passed as both initiator and target, and the declaration's defaults make it a GET
// with a user gesture. Failures therefore carry the name NavigateFrom.
void Engine::Navigate(int browser_id, const std::string& url, int frame) {
  NavigateFrom(browser_id, frame, frame, url);
}

void Engine::NavigateFrom(int browser_id,
                          int from,
                          int target,
                          const std::string& url,
                          const std::string& method,
                          bool user_gesture) {
  // Both frames are looked up before either is tested, so a call with two wrong frame numbers
  // records two failures.
  FrameImpl* initiator = LiveFrame(browser_id, from, "NavigateFrom");
  FrameImpl* navigated = LiveFrame(browser_id, target, "NavigateFrom");
  if (initiator && navigated) {
    // kPage marks the load as the page's own, with the initiating frame beside it; a client's load
    // goes through FrameImpl::LoadURL instead.
    Navigator::LoadFromPage(navigated, initiator, url,
                            core::NavigationSource::kPage, method,
                            user_gesture);
  }
}

void Engine::GoBack(int browser_id) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "GoBack"))
    browser->GoBack();
}

void Engine::LoadSubResource(int browser_id, SubResource resource, int frame) {
  if (FrameImpl* live = LiveFrame(browser_id, frame, "LoadSubResource"))
    Navigator::LoadSubResource(live, resource);
}

// The sim:: in the body is needed: the plain name would find this member function, which hides the
// free function of the same name. The same holds for the other entry points below that forward to
// a namesake, such as Print and DropOn.
void Engine::RequestPopup(int browser_id, PopupRequest popup, int frame) {
  if (FrameImpl* live = LiveFrame(browser_id, frame, "RequestPopup"))
    sim::RequestPopup(live, popup);
}

void Engine::SetTitle(int browser_id, const std::string& title) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "SetTitle"))
    Navigator::SetTitle(browser, title);
}

void Engine::OpenFileChooser(int browser_id, cef_file_dialog_mode_t mode) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "OpenFileChooser"))
    sim::OpenFileChooser(browser, mode);
}

void Engine::Print(int browser_id) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "Print"))
    sim::Print(browser);
}

void Engine::DropOn(int browser_id, Drop drop) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "DropOn"))
    sim::DropOn(browser, drop);
}

void Engine::DragOutOf(int browser_id, Drop drag) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "DragOutOf"))
    sim::DragOutOf(browser, drag);
}

void Engine::CopyFromPage(int browser_id,
                          cef_clipboard_type_t type,
                          std::string text) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "CopyFromPage"))
    sim::CopyFromPage(browser, type, text);
}

void Engine::PasteIntoPage(int browser_id, cef_clipboard_type_t type) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "PasteIntoPage"))
    sim::PasteIntoPage(browser, type);
}

void Engine::SetDesktopClipboard(cef_clipboard_type_t type, std::string text) {
  sim::DesktopClipboard::Get().Set(type, std::move(text));
}

void Engine::RequestMediaAccess(int browser_id, uint32_t devices) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "RequestMediaAccess"))
    sim::RequestMediaAccess(browser, devices);
}

void Engine::RequestPermission(int browser_id, uint32_t permissions) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "RequestPermission"))
    sim::RequestPermission(browser, permissions);
}

void Engine::RequestFullscreen(int browser_id, bool fullscreen) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "RequestFullscreen"))
    sim::RequestFullscreen(browser, fullscreen);
}

// Passes on the status and the error code unchanged, with a readable sentence beside them:
// TS_PROCESS_OOM goes with "the render process ran out of memory".
void Engine::TerminateRenderProcess(int browser_id,
                                    cef_termination_status_t status,
                                    int error_code) {
  BrowserImpl* browser = OpenBrowser(browser_id, "TerminateRenderProcess");
  if (!browser)
    return;
  browser->OnRenderProcessTerminated(status, error_code,
                                     TerminationText(status));
}

void Engine::CancelLoad(int browser_id, int frame) {
  if (FrameImpl* live = LiveFrame(browser_id, frame, "CancelLoad"))
    Navigator::Cancel(live);
}

void Engine::RequestClose(int window_id) {
  auto record = Registry::Get().FindWindowRecord(window_id);
  // A record can outlive its window with `destroyed` set, so finding one does not yet mean that
  // the window is open.
  if (!record || record->destroyed) {
    EventLog::Get().AddFailure("RequestClose: no open window " +
                               std::to_string(window_id));
    return;
  }
  // Logged before the close is asked for, so that the user's action stands ahead of the events it
  // causes.
  EventLog::Get().Add("the simulated user closes window " +
                      std::to_string(window_id));
  // Native windows are closed by id, Views windows through their core::Window.
  // IdleSteps::CloseWindowsForUser makes the same choice, so a change to one belongs in the other
  // too.
  if (!record->is_views)
    CloseNativeWindow(window_id);
  else if (CefRefPtr<core::Window> window =
               Registry::Get().FindWindow(window_id))
    window->RequestClose();
}

void Engine::RefuseDisplayAffinity(int window_id) {
  auto record = Registry::Get().FindWindowRecord(window_id);
  if (!record || record->destroyed) {
    EventLog::Get().AddFailure("RefuseDisplayAffinity: no window " +
                               std::to_string(window_id));
    return;
  }
  // Written to the registry's own record and not to a copy such as Window returns, so the refusal
  // holds for later calls. Nothing here takes it back.
  record->refuses_display_affinity = true;
}

void Engine::WindowManagerSets(int window_id, cef_show_state_t state) {
  auto record = Registry::Get().FindWindowRecord(window_id);
  CefRefPtr<core::Window> window = Registry::Get().FindWindow(window_id);
  // The last test turns away an id that has a record but no core::Window, which the notification
  // at the end needs.
  if (!record || record->destroyed || !window) {
    EventLog::Get().AddFailure("WindowManagerSets: no open Views window " +
                               std::to_string(window_id));
    return;
  }
  EventLog::Get().Add("the window manager shows window " +
                      std::to_string(window_id) + " in state " +
                      std::to_string(state));
  // Minimising leaves `maximized` as it was, so the window can remember what it was before. A
  // maximised window that is minimised has both flags set; CEF_SHOW_STATE_MAXIMIZED then clears
  // only `minimized`, while CEF_SHOW_STATE_NORMAL clears both.
  record->minimized = state == CEF_SHOW_STATE_MINIMIZED;
  if (state != CEF_SHOW_STATE_MINIMIZED)
    record->maximized = state == CEF_SHOW_STATE_MAXIMIZED;
  // Comes after the record is updated, so that code reading the record during the notification
  // finds the new state.
  window->OnNativeStateChanged();
}

void Engine::TakeFocusAway() {
  Focus::Get().TakeAway();
}

void Engine::PressKey(int browser_id, const CefKeyEvent& event) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "PressKey"))
    DeliverKeyEvent(browser, event);
}

// The frame is looked up to check `click.frame`, although only its browser and the click are
// passed on: RunRightClick starts with a frame number known to exist.
void Engine::RightClickOn(int browser_id, const RightClick& click) {
  if (FrameImpl* live = LiveFrame(browser_id, click.frame, "RightClickOn"))
    RunRightClick(live->browser(), click);
}

void Engine::ShowDevTools(int browser_id) {
  if (BrowserImpl* browser = OpenBrowser(browser_id, "ShowDevTools"))
    sim::ShowDevTools(browser);
}

// Copies the records, so the result is a snapshot: it does not follow what the runtime does later,
// and changing it does not touch the registry.
std::vector<BrowserRecord> Engine::Browsers() const {
  std::vector<BrowserRecord> browsers;
  for (const auto& record : Registry::Get().browser_records())
    browsers.push_back(*record);
  return browsers;
}

// An unknown id gives nullopt and no failure, unlike in the calls that drive a browser: a test may
// ask whether a browser exists.
std::optional<BrowserRecord> Engine::Browser(int browser_id) const {
  if (auto record = Registry::Get().FindBrowserRecord(browser_id))
    return *record;
  return std::nullopt;
}

// Windows already closed can be among the copies; a caller that wants open ones must test
// `destroyed`.
std::vector<WindowRecord> Engine::Windows() const {
  std::vector<WindowRecord> windows;
  for (const auto& record : Registry::Get().window_records())
    windows.push_back(*record);
  return windows;
}

// As with Browser, an unknown id is an answer and not a failure. A closed window may still have a
// record, so a value alone does not mean that it is open.
std::optional<WindowRecord> Engine::Window(int window_id) const {
  if (auto record = Registry::Get().FindWindowRecord(window_id))
    return *record;
  return std::nullopt;
}

int Engine::FocusedBrowser() const {
  return Focus::Get().focused_browser();
}

std::vector<RequestRecord> Engine::Requests() const {
  return Web::Get().Requests();
}

std::vector<MenuRecord> Engine::MenusShown() const {
  return InputRecords::Get().menus_shown;
}

std::string Engine::DesktopClipboard(cef_clipboard_type_t type) const {
  return sim::DesktopClipboard::Get().Text(type);
}

std::vector<RuntimeKeyRecord> Engine::RuntimeKeyActions() const {
  return InputRecords::Get().runtime_keys;
}

}  // namespace sim
