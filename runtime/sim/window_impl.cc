/*
 * Carries a top-level window from creation to destruction on a record and an event log. Creation
 * makes the record, registers the window and lets Initialize question the delegate; later calls
 * change the record's flags and are logged. Closing runs from RequestClose through CanClose to
 * Destroy, which closes the browsers, detaches the views, tells the delegate and leaves the
 * registry. Delegate callbacks can call back into the window, so the closing steps hold a
 * reference to it and work on local copies of its members.
 */
#include "runtime/sim/window_impl.h"

#include <utility>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/browser_lifetime.h"
#include "runtime/sim/browser_view_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/focus.h"
#include "runtime/sim/process_context.h"
#include "runtime/sim/registry.h"

// static
CefRefPtr<CefWindow> CefWindow::CreateTopLevelWindow(
    CefRefPtr<CefWindowDelegate> delegate) {
  // Before the runtime is initialised the attempt is still logged, but no record is made and the
  // caller gets null.
  if (!sim::ProcessContext::Get().IsInitialized()) {
    sim::EventLog::Get().Add("CreateTopLevelWindow");
    return nullptr;
  }
  auto record = sim::Registry::Get().NewWindowRecord(/*is_views=*/true);
  sim::EventLog::Get().Add("CreateTopLevelWindow window " +
                           std::to_string(record->id));
  CefRefPtr<sim::WindowImpl> window =
      new sim::WindowImpl(std::move(delegate), std::move(record));
  // Registered before Initialize, so that the window is already in the registry when the
  // delegate's first callbacks run.
  sim::Registry::Get().AddWindow(window);
  window->Initialize();
  return window.get();
}

namespace sim {

namespace {

const char* Bool(bool value) {
  return value ? "true" : "false";
}

}  // namespace

WindowImpl::WindowImpl(CefRefPtr<CefWindowDelegate> delegate,
                       std::shared_ptr<WindowRecord> record)
    : delegate_(std::move(delegate)), record_(std::move(record)) {}

WindowImpl::~WindowImpl() = default;

CefRefPtr<CefBrowserView> WindowImpl::AsBrowserView() {
  return nullptr;
}

CefRefPtr<CefPanel> WindowImpl::AsPanel() {
  return this;
}

bool WindowImpl::IsValid() {
  return !record_->destroyed;
}

bool WindowImpl::IsAttached() {
  return !record_->destroyed;
}

CefRefPtr<CefViewDelegate> WindowImpl::GetDelegate() {
  return delegate_.get();
}

CefRefPtr<CefWindow> WindowImpl::GetWindow() {
  return this;
}

CefRefPtr<CefView> WindowImpl::GetParentView() {
  return nullptr;
}

CefRect WindowImpl::GetBounds() {
  return record_->bounds;
}

// Asks the delegate anew on each call. Once Destroy or Detach has dropped the delegate, the size
// is empty.
CefSize WindowImpl::GetPreferredSize() {
  return delegate_ ? delegate_->GetPreferredSize(this) : CefSize();
}

bool WindowImpl::IsVisible() {
  return record_->shown;
}

bool WindowImpl::IsDrawn() {
  return record_->shown && !record_->minimized;
}

bool WindowImpl::HasFocus() {
  return active_;
}

// Leaves two entries in the calls, this one and the one from Activate. A hidden window stays
// inactive.
void WindowImpl::RequestFocus() {
  Called("RequestFocus window");
  Activate();
}

CefRefPtr<CefWindow> WindowImpl::AsWindow() {
  return this;
}

void WindowImpl::AddChildView(CefRefPtr<CefView> view) {
  Called("AddChildView");
  // A null view and a view of another kind both give null here, so one test refuses them along
  // with a view that already sits in a window, this one included. A refusal is logged as a failure
  // and changes no child list.
  auto* child = dynamic_cast<BrowserViewImpl*>(view.get());
  if (!child || record_->destroyed || child->window()) {
    EventLog::Get().AddFailure(
        "window " + std::to_string(id()) +
        " AddChildView: not a free browser view of this engine, or the "
        "window is gone");
    return;
  }
  children_.push_back(child);
  record_->child_view_ids.push_back(child->id());
  child->AttachTo(this);
  // The child lists are complete before the delegates hear of it, so a callback that counts the
  // children sees the new one. The view's delegate hears of the parent, then of the window;
  // RemoveChildren tells it in the reverse order.
  if (auto view_delegate = child->browser_view_delegate()) {
    view_delegate->OnParentViewChanged(view, true, this);
    view_delegate->OnWindowChanged(view, true);
  }
  if (delegate_)
    delegate_->OnChildViewChanged(this, true, view);
}

void WindowImpl::RemoveAllChildViews() {
  Called("RemoveAllChildViews");
  RemoveChildren();
}

size_t WindowImpl::GetChildViewCount() {
  return children_.size();
}

CefRefPtr<CefView> WindowImpl::GetChildViewAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= children_.size())
    return nullptr;
  return children_[index].get();
}

void WindowImpl::Show() {
  Called("Show");
  record_->shown = true;
  // The initial state counts for the first Show only: a window that started maximized, was
  // restored and hidden, comes back unmaximized.
  if (!shown_once_) {
    shown_once_ = true;
    switch (record_->initial_show_state) {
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
  }
  // Showing does not undo Minimize, so a window minimized before a later Show stays inactive.
  active_ = !record_->minimized;
}

void WindowImpl::Hide() {
  Called("Hide");
  record_->shown = false;
  active_ = false;
}

void WindowImpl::Close() {
  Called("Close");
  RequestClose();
}

bool WindowImpl::IsClosed() {
  return record_->destroyed;
}

void WindowImpl::Activate() {
  Called("Activate");
  active_ = record_->shown;
}

bool WindowImpl::IsActive() {
  return active_;
}

void WindowImpl::Maximize() {
  Called("Maximize");
  record_->maximized = true;
  record_->minimized = false;
}

void WindowImpl::Minimize() {
  Called("Minimize");
  record_->minimized = true;
  active_ = false;
}

void WindowImpl::Restore() {
  Called("Restore");
  record_->maximized = false;
  record_->minimized = false;
}

void WindowImpl::SetFullscreen(bool fullscreen) {
  Called(std::string("SetFullscreen ") + Bool(fullscreen));
  record_->fullscreen = fullscreen;
}

bool WindowImpl::IsMaximized() {
  return record_->maximized;
}

bool WindowImpl::IsMinimized() {
  return record_->minimized;
}

bool WindowImpl::IsFullscreen() {
  return record_->fullscreen;
}

void WindowImpl::SetTitle(const CefString& title) {
  Called("SetTitle " + title.ToString());
  record_->title = title.ToString16();
}

CefString WindowImpl::GetTitle() {
  return CefString(record_->title);
}

CefWindowHandle WindowImpl::GetWindowHandle() {
  return record_->handle;
}

cef_runtime_style_t WindowImpl::GetRuntimeStyle() {
  return record_->runtime_style;
}

// Without a delegate nothing is asked or logged, and the record keeps the values it was created
// with.
void WindowImpl::Initialize() {
  if (!delegate_)
    return;
  WindowRecord& record = *record_;
  cef_runtime_style_t style = delegate_->GetWindowRuntimeStyle();
  Log("GetWindowRuntimeStyle -> " + std::to_string(style));
  // Only the default turns into the Chrome style; any other answer stands. The log line above
  // shows the answer as the delegate gave it.
  record.runtime_style =
      style == CEF_RUNTIME_STYLE_DEFAULT ? CEF_RUNTIME_STYLE_CHROME : style;

  record.initial_show_state = delegate_->GetInitialShowState(this);
  Log("GetInitialShowState -> " + std::to_string(record.initial_show_state));

  // The call needs both flags to write to, but only whether there is a parent is used, and just
  // for the log.
  bool is_menu = false;
  bool can_activate_menu = true;
  const bool has_parent =
      delegate_->GetParentWindow(this, &is_menu, &can_activate_menu) != nullptr;
  Log(std::string("GetParentWindow -> ") + (has_parent ? "window" : "none"));

  record.bounds = delegate_->GetInitialBounds(this);
  Log("GetInitialBounds");
  record.frameless = delegate_->IsFrameless(this);
  record.can_resize = delegate_->CanResize(this);
  record.can_maximize = delegate_->CanMaximize(this);
  record.can_minimize = delegate_->CanMinimize(this);
  Log(std::string("IsFrameless -> ") + Bool(record.frameless) +
      ", CanResize -> " + Bool(record.can_resize) + ", CanMaximize -> " +
      Bool(record.can_maximize) + ", CanMinimize -> " +
      Bool(record.can_minimize));

  // Only the size is replaced, the position stays: bounds of 40,30 0x0 with a preferred size of
  // 800x600 become 40,30 800x600. Bounds of 300x0 are empty too, and lose their width as well.
  if (record.bounds.IsEmpty()) {
    const CefSize size = delegate_->GetPreferredSize(this);
    Log("GetPreferredSize -> " + std::to_string(size.width) + "x" +
        std::to_string(size.height));
    record.bounds.width = size.width;
    record.bounds.height = size.height;
  }

  Log("OnWindowCreated");
  delegate_->OnWindowCreated(this);
}

// The view is recorded as focused even when it has no browser yet; the engine's focus moves only
// if there is one.
void WindowImpl::FocusView(BrowserViewImpl* view) {
  Called("RequestFocus");
  record_->focused_view_id = view->id();
  if (BrowserImpl* browser = view->browser())
    Focus::Get().Give(browser);
}

void WindowImpl::RequestClose() {
  // A repeated request on a destroyed window does nothing, and leaves no trace in the log beyond
  // the Close call itself.
  if (record_->destroyed)
    return;
  // Keeps the window alive through CanClose and Destroy, where other references to it may go.
  CefRefPtr<WindowImpl> keep(this);
  Log("close requested");
  const bool can_close = !delegate_ || delegate_->CanClose(this);
  Log(std::string("CanClose -> ") + Bool(can_close));
  // Looked at again because CanClose may itself have closed the window, and Destroy must not run a
  // second time.
  if (can_close && !record_->destroyed)
    Destroy();
}

// Quieter than Destroy: no delegate is told, the record is not marked destroyed and the registry
// is not touched.
void WindowImpl::Detach() {
  for (auto& child : children_)
    child->DetachFromWindow();
  // Moved into locals so that both members are already empty when the references are released at
  // the end of the function. Code run by those releases then finds no views and no delegate here.
  std::vector<CefRefPtr<BrowserViewImpl>> children;
  children.swap(children_);
  CefRefPtr<CefWindowDelegate> delegate;
  delegate.swap(delegate_);
}

// Calls made on the window go to the record and to the log; delegate questions and their answers
// go to the log alone.
void WindowImpl::Called(const std::string& call) {
  record_->calls.push_back(call);
  Log(call);
}

void WindowImpl::Log(const std::string& event) const {
  EventLog::Get().Add("window " + std::to_string(id()) + " " + event);
}

void WindowImpl::RemoveChildren() {
  // Emptied before the first callback, so that delegates see a window without children and the
  // loop does not depend on what they do to children_.
  std::vector<CefRefPtr<BrowserViewImpl>> children;
  children.swap(children_);
  record_->child_view_ids.clear();
  record_->focused_view_id = 0;
  for (auto& child : children) {
    child->DetachFromWindow();
    CefRefPtr<CefView> view = child.get();
    if (auto view_delegate = child->browser_view_delegate()) {
      view_delegate->OnWindowChanged(view, false);
      view_delegate->OnParentViewChanged(view, false, this);
    }
    if (delegate_)
      delegate_->OnChildViewChanged(this, false, view);
  }
}

void WindowImpl::Destroy() {
  CefRefPtr<WindowImpl> keep(this);
  Log("OnWindowClosing");
  if (delegate_)
    delegate_->OnWindowClosing(this);

  // A copy, so that the loop stays valid and the views stay alive if children_ changes while a
  // browser is destroyed. The browsers go first, while their views are still in the window.
  const std::vector<CefRefPtr<BrowserViewImpl>> children = children_;
  for (const auto& child : children) {
    if (BrowserImpl* browser = child->browser())
      DestroyBrowser(browser);
  }
  RemoveChildren();

  // Set before OnWindowDestroyed, so IsClosed is true in that callback, while in OnWindowClosing
  // it was still false.
  record_->destroyed = true;
  record_->shown = false;
  active_ = false;
  Log("OnWindowDestroyed");
  if (delegate_)
    delegate_->OnWindowDestroyed(this);
  // Taken out of the member first, so that delegate_ is already null if releasing the delegate
  // runs code that reaches this window.
  CefRefPtr<CefWindowDelegate> delegate;
  delegate.swap(delegate_);
  delegate = nullptr;
  // Comes last because the runtime's hold on the window ends here; `keep` carries the object to
  // the end of the function.
  Registry::Get().RemoveWindow(id());
}

}  // namespace sim
