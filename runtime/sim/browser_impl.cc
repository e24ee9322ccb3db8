/*
 * Simulates a browser's page on top of the core browser: a table of frames, a session history, the
 * dialogs on show and a record of what happened. Create fills the record, adds the main frame and
 * registers the browser. Loads are handed to the Navigator, and CommitHistory then moves the
 * history position. The core drives closing through the private overrides, ending in OnClosed,
 * which detaches the frames and leaves the registry.
 */
#include "runtime/sim/browser_impl.h"

#include <utility>

#include "runtime/core/window.h"
#include "runtime/sim/desktop_requests.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/focus.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/navigator.h"
#include "runtime/sim/registry.h"
#include "runtime/sim/views_native.h"

namespace sim {

CefRefPtr<BrowserImpl> BrowserImpl::Create(
    core::BrowserParams params,
    std::shared_ptr<WindowRecord> native_window) {
  Registry& registry = Registry::Get();
  // The settled style goes back into params, so the record and the core browser, both filled from
  // params, agree on it. The record has to be filled before params is moved into the constructor.
  params.runtime_style = registry.TakeRuntimeStyle(params.runtime_style);
  params.id = registry.NewBrowserId();
  auto record = registry.NewBrowserRecord(params.id);
  record->is_popup = params.is_popup;
  record->is_devtools = params.is_devtools;
  record->opener_id = params.opener_id;
  record->runtime_style = params.runtime_style;
  record->initial_url = params.url;
  record->settings = params.settings;
  if (native_window)
    record->window_id = native_window->id;
  if (params.view) {
    auto& view = static_cast<SimNativeView&>(params.view->native());
    // View and browser learn each other's ids here, so either can be found from the other.
    view.set_browser_id(params.id);
    record->view_id = view.id();
    if (core::Window* window = params.view->window())
      record->window_id = window->id();
  }

  CefRefPtr<BrowserImpl> browser = new BrowserImpl(
      std::move(params), std::move(record), std::move(native_window));
  // The main frame has to be the first one added, because main_frame() is whatever sits at index
  // 0; parent -1 marks it as the root. It is in place before registration, so a browser found in
  // the registry already has it.
  browser->AddFrame(-1, std::string());
  registry.AddBrowser(browser);
  EventLog::Get().Add("browser " + std::to_string(browser->id()) + " created " +
                      browser->record().initial_url);
  return browser;
}

BrowserImpl::BrowserImpl(core::BrowserParams params,
                         std::shared_ptr<BrowserRecord> record,
                         std::shared_ptr<WindowRecord> native_window)
    : core::Browser(std::move(params)),
      record_(std::move(record)),
      native_window_(std::move(native_window)) {}

BrowserImpl::~BrowserImpl() = default;

bool BrowserImpl::IsLoading() {
  for (const auto& frame : frames_) {
    // A detached frame leaves a null slot behind, so each entry is tested before use.
    if (frame && frame->load().in_progress)
      return true;
  }
  return false;
}

void BrowserImpl::Reload() {
  if (FrameImpl* main = main_frame(); main && !main->record().url.empty()) {
    Navigator::LoadFromPage(main, nullptr, main->record().url,
                            core::NavigationSource::kReload, "GET",
                            /*user_gesture=*/false);
  }
}

bool BrowserImpl::CanGoBack() {
  return history_index_ > 0;
}

void BrowserImpl::GoBack() {
  if (CanGoBack())
    GoToHistoryEntry(history_index_ - 1);
}

bool BrowserImpl::CanGoForward() {
  // With three entries, index 1 can go forward (2 < 3) and index 2 cannot. An empty history has
  // index -1, and 0 < 0 is false.
  return history_index_ + 1 < static_cast<int>(history_.size());
}

void BrowserImpl::GoForward() {
  if (CanGoForward())
    GoToHistoryEntry(history_index_ + 1);
}

void BrowserImpl::GoToHistoryEntry(int index) {
  if (FrameImpl* main = main_frame()) {
    // The target is only noted here. history_index_ moves when the load commits, so a navigation
    // that never commits leaves the position where it was.
    pending_history_index_ = index;
    Navigator::LoadFromPage(main, nullptr, history_[index],
                            core::NavigationSource::kHistory, "GET",
                            /*user_gesture=*/false);
  }
}

void BrowserImpl::CommitHistory(const std::string& url,
                                core::NavigationSource source) {
  if (source == core::NavigationSource::kHistory &&
      pending_history_index_ >= 0) {
    history_index_ = pending_history_index_;
  } else if (source != core::NavigationSource::kReload) {
    // A new address drops the entries ahead of the current one: with a, b, c at index 0,
    // committing d leaves a, d at index 1. The first commit starts from index -1, so it resizes to
    // 0 and ends at index 0. A reload changes neither list nor index.
    history_.resize(history_index_ + 1);
    history_.push_back(url);
    ++history_index_;
  }
  // Any commit clears the noted target, so a later history commit cannot pick up a stale one.
  pending_history_index_ = -1;
}

void BrowserImpl::ShowRuntimeDialog(const std::string& kind) {
  runtime_dialogs_.push_back(kind);
  RecordDesktopEnd(this, kind + ": runtime dialog");
}

void BrowserImpl::RecordLoad(CefRefPtr<CefFrame> frame,
                             core::LoadReport report,
                             const std::string& detail) {
  FrameImpl* sim_frame = static_cast<FrameImpl*>(frame.get());
  // Indexed by the numeric value of the report, so the names must keep the order of the
  // core::LoadReport enumerators.
  static constexpr const char* kNames[] = {"OnLoadStart", "OnLoadEnd",
                                           "OnLoadError"};
  if (report == core::LoadReport::kEnd)
    ++sim_frame->record().loads_ended;
  if (report == core::LoadReport::kError)
    ++sim_frame->record().load_errors;
  EventLog::Get().Add("browser " + std::to_string(id()) + " frame " +
                      std::to_string(sim_frame->index()) + " " +
                      kNames[static_cast<int>(report)] + " " + detail);
}

void BrowserImpl::StopLoad() {
  for (const auto& frame : frames_) {
    if (frame)
      Navigator::Cancel(frame.get());
  }
}

bool BrowserImpl::HasDocument() {
  FrameImpl* main = main_frame();
  return main && !main->record().url.empty();
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  return main_frame();
}

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() {
  return main_frame();
}

CefWindowHandle BrowserImpl::GetOpenerWindowHandle() {
  BrowserImpl* opener = Registry::Get().FindBrowser(opener_id());
  return opener ? opener->GetWindowHandle() : nullptr;
}

FrameImpl* BrowserImpl::frame(int index) const {
  // The negative test comes first, since the cast would turn -1 into a huge size.
  if (index < 0 || static_cast<size_t>(index) >= frames_.size())
    return nullptr;
  return frames_[index].get();
}

FrameImpl* BrowserImpl::AddFrame(int parent, const std::string& name) {
  // Slots are emptied but not erased, so the size is an unused index and the indices already
  // handed out stay valid. The record's frame list grows in step with frames_.
  const int index = static_cast<int>(frames_.size());
  FrameRecord frame_record;
  frame_record.index = index;
  frame_record.parent = parent;
  frame_record.name = name;
  record_->frames.push_back(std::move(frame_record));
  frames_.push_back(new FrameImpl(this, index, parent, name));
  return frames_.back().get();
}

void BrowserImpl::DetachFramesBelow(int parent) {
  // For root 0 with child 1 and grandchild 2, the order of detaching is 2, 1, 0. Nothing called
  // from this loop may add a frame: growing frames_ would invalidate the reference being used.
  for (auto& frame : frames_) {
    if (frame && frame->parent() == parent) {
      DetachFramesBelow(frame->index());
      frame->Detach();
      frame = nullptr;
    }
  }
}

void BrowserImpl::Detach() {
  DetachFramesBelow(-1);
  DetachAtShutdown();
}

void BrowserImpl::AskPageToClose() {
  // A page that holds the close never answers; the user's next close
  // request asks it again.
  FrameImpl* main = main_frame();
  // A browser whose main frame is gone has no page to object, so it counts as agreeing.
  if (main && main->load().page.holds_close)
    return;
  OnPageAgreedToClose();
}

void BrowserImpl::DismissDialogs() {
  std::vector<std::string> dialogs;
  // The list is emptied before the loop, so a dialog shown while the ends are being recorded would
  // stay listed and not disturb the iteration.
  dialogs.swap(runtime_dialogs_);
  for (const std::string& kind : dialogs)
    RecordDesktopEnd(this, kind + ": runtime dialog dismissed");
}

void BrowserImpl::DropPage() {
  Navigator::EndPage(this);
}

void BrowserImpl::LoadInitialUrl() {
  // A browser made without an address starts empty, as a real one does.
  if (initial_url().empty())
    return;
  if (FrameImpl* main = main_frame())
    Navigator::Load(main, navigation().FromClient(main, initial_url()));
}

void BrowserImpl::FocusChanged(bool focused) {
  // The record is updated before Focus is told, so code reached from there reads the new state.
  record_->has_focus = focused;
  if (focused) {
    ++record_->focus_gains;
    Focus::Get().MovedTo(this);
  } else {
    Focus::Get().LeftFrom(this);
  }
}

CefWindowHandle BrowserImpl::NativeWindowHandle() {
  // The window record outlives the window, so the destroyed flag, not the pointer alone, decides
  // whether there is still a handle to give.
  return native_window_ && !native_window_->destroyed ? native_window_->handle
                                                      : nullptr;
}

void BrowserImpl::DestroyNativeWindow() {
  if (!native_window_)
    return;
  native_window_->destroyed = true;
  native_window_->shown = false;
  EventLog::Get().Add("window " + std::to_string(native_window_->id) +
                      " destroyed");
}

void BrowserImpl::OnClosed() {
  record_->closed = true;
  DetachFramesBelow(-1);
  // Kept last, because the registry may drop the runtime's reference to this browser here; no
  // member is touched afterwards.
  Registry::Get().RemoveBrowser(id());
}

void BrowserImpl::LeavePageFullscreen() {
  LeaveFullscreen(this);
}

}  // namespace sim
