/*
 * Plays the native side of Views windows without a screen: each call only changes fields of a
 * WindowRecord, which is the whole window state apart from the active flag. A window takes its
 * record from the registry in its constructor and enters itself there. Views join through AddView
 * and from then on answer from that window's record. Destroy marks the record and leaves the
 * registry, but the window keeps its share of the record, so its getters still work.
 */
#include "runtime/sim/views_native.h"

#include <algorithm>
#include <string>

#include "runtime/core/window.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/focus.h"
#include "runtime/sim/registry.h"

namespace sim {

SimNativeView::SimNativeView() : id_(Registry::Get().NewViewId()) {}

// The view fills its window, so the origin is dropped: a window at 100,50 of 800x600 gives 0,0
// 800x600. A view in no window has an empty rectangle.
CefRect SimNativeView::GetBounds() {
  if (!window_)
    return CefRect();
  const CefRect& bounds = window_->record().bounds;
  return CefRect(0, 0, bounds.width, bounds.height);
}

bool SimNativeView::IsDrawn() {
  return window_ && window_->record().shown;
}

// Focus is kept per window as a view id, so this can hold while the window itself is not active.
bool SimNativeView::HasFocus() {
  return window_ && window_->record().focused_view_id == id_;
}

SimNativeWindow::SimNativeWindow(core::Window& window)
    : record_(Registry::Get().NewWindowRecord(/*is_views=*/true)) {
  // Entered under the record's id; Destroy takes the entry out again by that id, while the
  // destructor leaves the registry alone.
  Registry::Get().AddWindow(record_->id, &window);
}

SimNativeWindow::~SimNativeWindow() = default;

void SimNativeWindow::Called(std::string_view call) {
  record_->calls.emplace_back(call);
}

void SimNativeWindow::Configure(const core::WindowConfig& config) {
  record_->runtime_style = config.runtime_style;
  record_->initial_show_state = config.initial_show_state;
  record_->bounds = config.bounds;
  record_->frameless = config.frameless;
  record_->can_resize = config.can_resize;
  record_->can_maximize = config.can_maximize;
  record_->can_minimize = config.can_minimize;
}

// The first state only sets a flag and clears none, so a window minimized earlier and shown again
// with a normal state stays minimized and comes up inactive.
void SimNativeWindow::Show(cef_show_state_t first_state) {
  record_->shown = true;
  switch (first_state) {
    case CEF_SHOW_STATE_MAXIMIZED:
      record_->maximized = true;
      break;
    case CEF_SHOW_STATE_MINIMIZED:
      record_->minimized = true;
      break;
    case CEF_SHOW_STATE_FULLSCREEN:
      record_->fullscreen = true;
      break;
    default:
      break;
  }
  active_ = !record_->minimized;
}

void SimNativeWindow::Hide() {
  record_->shown = false;
  active_ = false;
}

void SimNativeWindow::Activate() {
  active_ = record_->shown;
}

void SimNativeWindow::Maximize() {
  record_->maximized = true;
  record_->minimized = false;
}

void SimNativeWindow::Minimize() {
  record_->minimized = true;
  active_ = false;
}

// Leaves fullscreen as it is and does not make the window active again.
void SimNativeWindow::Restore() {
  record_->maximized = false;
  record_->minimized = false;
}

void SimNativeWindow::SetFullscreen(bool fullscreen) {
  record_->fullscreen = fullscreen;
}

void SimNativeWindow::SetTitle(const CefString& title) {
  record_->title = title.ToString16();
}

CefString SimNativeWindow::GetTitle() {
  return CefString(record_->title);
}

void SimNativeWindow::AddView(core::NativeView& view) {
  // Unchecked: the views passed in must be SimNativeView objects.
  auto& sim_view = static_cast<SimNativeView&>(view);
  sim_view.set_window(this);
  record_->child_view_ids.push_back(sim_view.id());
  // A browser that moves with its view is shown by this window now.
  if (auto browser = Registry::Get().FindBrowserRecord(sim_view.browser_id()))
    browser->window_id = id();
}

void SimNativeWindow::RemoveView(core::NativeView& view) {
  auto& sim_view = static_cast<SimNativeView&>(view);
  sim_view.set_window(nullptr);
  std::erase(record_->child_view_ids, sim_view.id());
  // An id of 0 means that no view has the focus; removing another view leaves the focus where it
  // was.
  if (record_->focused_view_id == sim_view.id())
    record_->focused_view_id = 0;
}

void SimNativeWindow::FocusView(core::NativeView& view) {
  record_->focused_view_id = view.id();
}

void SimNativeWindow::Destroy() {
  record_->destroyed = true;
  record_->shown = false;
  active_ = false;
  Registry::Get().RemoveWindow(id());
}

}  // namespace sim
