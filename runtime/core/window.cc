/*
 * Carries the client's calls to one native window and tells the window's and views' delegates what
 * changed. Create makes the object, gives it a native window, lists it and runs Initialize, which
 * asks the delegate for its choices and configures the native side. Close goes through
 * RequestClose, where the delegate can refuse, to Destroy; DestroyAll goes to Destroy directly.
 * The list of open windows owns a reference from Create until the end of Destroy, so a window
 * lives on without the client holding it. Once destroyed_ is set the object may remain, but most
 * calls no longer reach the native window.
 */
#include "runtime/core/window.h"

#include <algorithm>
#include <utility>

#include "runtime/core/browser.h"
#include "runtime/core/browser_view.h"
#include "runtime/core/process.h"

// static
CefRefPtr<CefWindow> CefWindow::CreateTopLevelWindow(
    CefRefPtr<CefWindowDelegate> delegate) {
  return core::Window::Create(std::move(delegate)).get();
}

namespace core {

namespace {

// The windows that are open: the runtime's references to them.
std::vector<CefRefPtr<Window>>& OpenWindows() {
  // Never deleted, so no window is released during static destruction. New windows are appended,
  // which gives DestroyAll its order of creation.
  static auto* const windows = new std::vector<CefRefPtr<Window>>();
  return *windows;
}

const char* Bool(bool value) {
  return value ? "true" : "false";
}

}  // namespace

// static
CefRefPtr<Window> Window::Create(CefRefPtr<CefWindowDelegate> delegate) {
  EngineHooks& engine = EngineHooks::Get();
  // Outside the initialised UI thread the call is only traced, and the caller gets null.
  if (!Process::Get().IsInitialized() || !engine.OnUiThread()) {
    engine.Trace("CreateTopLevelWindow");
    return nullptr;
  }
  CefRefPtr<Window> window = new Window(std::move(delegate));
  // Set after construction, because the engine needs the finished object to refer to.
  window->native_ = engine.CreateNativeWindow(*window);
  engine.Trace("CreateTopLevelWindow window " + std::to_string(window->id()));
  // Listed before Initialize, whose callbacks may already close the window: Destroy then finds the
  // entry and removes it. Added afterwards, a destroyed window would stay in the list.
  OpenWindows().push_back(window);
  window->Initialize();
  return window;
}

// static
void Window::DestroyAll() {
  // A copy, because Destroy erases from the list and its callbacks may open or close other
  // windows. One that is already closing is passed over by Destroy itself.
  const std::vector<CefRefPtr<Window>> windows = OpenWindows();
  for (const auto& window : windows)
    window->Destroy();
}

// static
void Window::DetachAll() {
  // Cuts the links between windows, views and delegates without calling OnWindowClosing or
  // OnWindowDestroyed and without destroying the native windows. The swap empties the shared list
  // first, so nothing released here can disturb the loop.
  std::vector<CefRefPtr<Window>> windows;
  windows.swap(OpenWindows());
  for (const auto& window : windows) {
    for (const auto& child : window->children_)
      child->SetWindow(nullptr);
    window->children_.clear();
    window->delegate_ = nullptr;
  }
}

Window::Window(CefRefPtr<CefWindowDelegate> delegate)
    : delegate_(std::move(delegate)) {}

Window::~Window() = default;

CefRefPtr<CefBrowserView> Window::AsBrowserView() {
  return nullptr;
}

CefRefPtr<CefPanel> Window::AsPanel() {
  return this;
}

bool Window::IsValid() {
  return !destroyed_;
}

bool Window::IsAttached() {
  return !destroyed_;
}

CefRefPtr<CefViewDelegate> Window::GetDelegate() {
  return delegate_.get();
}

CefRefPtr<CefWindow> Window::GetWindow() {
  return this;
}

CefRefPtr<CefView> Window::GetParentView() {
  return nullptr;
}

CefRect Window::GetBounds() {
  return native_->GetBounds();
}

CefSize Window::GetPreferredSize() {
  return delegate_ ? delegate_->GetPreferredSize(this) : CefSize();
}

bool Window::IsVisible() {
  return !destroyed_ && native_->IsVisible();
}

bool Window::IsDrawn() {
  return !destroyed_ && native_->IsDrawn();
}

bool Window::HasFocus() {
  return IsActive();
}

void Window::RequestFocus() {
  Called("RequestFocus window");
  // Activate reports its own call as well, so one RequestFocus leaves two entries in the trace.
  Activate();
}

CefRefPtr<CefWindow> Window::AsWindow() {
  return this;
}

void Window::AddChildView(CefRefPtr<CefView> view) {
  Called("AddChildView");
  // The cast gives null for a null view and for one that is not a BrowserView. A view that already
  // has a window is refused as well, so a view is never in two windows.
  auto* child = dynamic_cast<BrowserView*>(view.get());
  if (!child || destroyed_ || child->window()) {
    EngineHooks::Get().ReportMisuse(
        "window " + std::to_string(id()) +
        " AddChildView: not a free browser view of this runtime, or the "
        "window is gone");
    return;
  }
  // The list, the native window and the child's own link are all updated before a delegate hears
  // of it, so a callback that asks for the child count or the view's window gets the new answer.
  // The parent change is told before the window change; RemoveChildren tells them the other way
  // round.
  children_.push_back(child);
  native_->AddView(child->native());
  child->SetWindow(this);
  if (auto view_delegate = child->browser_view_delegate()) {
    view_delegate->OnParentViewChanged(view, true, this);
    view_delegate->OnWindowChanged(view, true);
  }
  if (delegate_)
    delegate_->OnChildViewChanged(this, true, view);
}

void Window::RemoveAllChildViews() {
  Called("RemoveAllChildViews");
  RemoveChildren();
}

size_t Window::GetChildViewCount() {
  return children_.size();
}

CefRefPtr<CefView> Window::GetChildViewAt(int index) {
  // With two children, 0 and 1 give a view, while -1 and 2 give null.
  if (index < 0 || static_cast<size_t>(index) >= children_.size())
    return nullptr;
  return children_[index].get();
}

void Window::Show() {
  Called("Show");
  if (destroyed_)
    return;
  // The delegate's initial state counts for the first Show only. If it is maximised, the first
  // call passes maximised and the second passes normal.
  const bool first = !shown_once_;
  shown_once_ = true;
  if (first && (initial_show_state_ == CEF_SHOW_STATE_MAXIMIZED ||
                initial_show_state_ == CEF_SHOW_STATE_MINIMIZED)) {
    // Recorded as the client's own wish; otherwise OnNativeStateChanged would take the initial
    // state for the window manager's doing and could put it back.
    client_state_ = initial_show_state_;
  }
  native_->Show(first ? initial_show_state_ : CEF_SHOW_STATE_NORMAL);
}

void Window::Hide() {
  Called("Hide");
  if (!destroyed_)
    native_->Hide();
}

void Window::Close() {
  Called("Close");
  RequestClose();
}

bool Window::IsClosed() {
  return destroyed_;
}

void Window::Activate() {
  Called("Activate");
  if (!destroyed_)
    native_->Activate();
}

bool Window::IsActive() {
  return !destroyed_ && native_->IsActive();
}

void Window::Maximize() {
  Called("Maximize");
  // Recorded before the native call, so that a state change reported during that call is already
  // seen as wanted. Minimize and Restore keep the same order.
  client_state_ = CEF_SHOW_STATE_MAXIMIZED;
  if (!destroyed_)
    native_->Maximize();
}

void Window::Minimize() {
  Called("Minimize");
  client_state_ = CEF_SHOW_STATE_MINIMIZED;
  if (!destroyed_)
    native_->Minimize();
}

void Window::Restore() {
  Called("Restore");
  client_state_ = CEF_SHOW_STATE_NORMAL;
  if (!destroyed_)
    native_->Restore();
}

void Window::SetFullscreen(bool fullscreen) {
  Called(std::string("SetFullscreen ") + Bool(fullscreen));
  if (!destroyed_)
    native_->SetFullscreen(fullscreen);
}

bool Window::IsMaximized() {
  return !destroyed_ && native_->IsMaximized();
}

bool Window::IsMinimized() {
  return !destroyed_ && native_->IsMinimized();
}

bool Window::IsFullscreen() {
  return !destroyed_ && native_->IsFullscreen();
}

void Window::SetTitle(const CefString& title) {
  Called("SetTitle " + title.ToString());
  native_->SetTitle(title);
}

CefString Window::GetTitle() {
  return native_->GetTitle();
}

CefWindowHandle Window::GetWindowHandle() {
  // Null once destroyed, so a caller never gets the handle of a window that is gone.
  return destroyed_ ? nullptr : native_->GetHandle();
}

cef_runtime_style_t Window::GetRuntimeStyle() {
  return runtime_style_;
}

void Window::RequestClose() {
  if (destroyed_ || closing_)
    return;
  // CanClose runs client code and Destroy drops the list's reference, so the window must be held
  // until this returns.
  CefRefPtr<Window> keep(this);
  Trace("close requested");
  // Without a delegate nobody can refuse. A refusal changes no state, so the next request asks
  // again.
  const bool can_close = !delegate_ || delegate_->CanClose(this);
  Trace(std::string("CanClose -> ") + Bool(can_close));
  if (can_close)
    Destroy();
}

// Compares the native state with client_state_, the last state the client asked for, and reverts a
// change the delegate's CanMinimize or CanMaximize answer ruled out. The client's own calls pass,
// since they set client_state_ first.
void Window::OnNativeStateChanged() {
  if (destroyed_ || !shown_once_)
    return;
  const bool minimized = native_->IsMinimized();
  const bool maximized = native_->IsMaximized();
  const bool wants_minimized = client_state_ == CEF_SHOW_STATE_MINIMIZED;
  const bool wants_maximized = client_state_ == CEF_SHOW_STATE_MAXIMIZED;
  const bool minimize_refused = !can_minimize_ && minimized && !wants_minimized;
  // Minimised, the window keeps its maximised state for its return.
  const bool maximize_refused =
      !can_maximize_ && !minimized && maximized != wants_maximized;
  if (!minimize_refused && !maximize_refused)
    return;
  Trace(std::string("window manager's change put back: ") +
        (minimize_refused ? "minimised"
         : maximized      ? "maximised"
                          : "restored"));
  // A window wrongly maximised is just restored, and one wrongly restored is just maximised. One
  // wrongly minimised is restored first and then maximised if that was the client's state.
  if (minimized || !wants_maximized)
    native_->Restore();
  if (wants_maximized)
    native_->Maximize();
}

void Window::FocusView(BrowserView* view) {
  Called("RequestFocus");
  native_->FocusView(view->native());
}

bool Window::OnUnhandledKeyEvent(const CefKeyEvent& event) {
  // True means the delegate handled the key; without a delegate it stays unhandled.
  return delegate_ && delegate_->OnKeyEvent(this, event);
}

void Window::Initialize() {
  if (!delegate_)
    return;
  const cef_runtime_style_t style = delegate_->GetWindowRuntimeStyle();
  Trace("GetWindowRuntimeStyle -> " + std::to_string(style));
  // The default is resolved here, so the native configuration and GetRuntimeStyle both see a
  // definite style.
  runtime_style_ =
      style == CEF_RUNTIME_STYLE_DEFAULT ? CEF_RUNTIME_STYLE_CHROME : style;

  initial_show_state_ = delegate_->GetInitialShowState(this);
  Trace("GetInitialShowState -> " + std::to_string(initial_show_state_));

  WindowConfig config;
  config.runtime_style = runtime_style_;
  config.initial_show_state = initial_show_state_;
  bool is_menu = false;
  bool can_activate_menu = true;
  CefRefPtr<CefWindow> parent =
      delegate_->GetParentWindow(this, &is_menu, &can_activate_menu);
  Trace(std::string("GetParentWindow -> ") + (parent ? "window" : "none"));
  // Only a window of this runtime that is not destroyed can be the native parent; otherwise
  // config.parent keeps its initial value.
  if (auto* parent_window = dynamic_cast<Window*>(parent.get());
      parent_window && !parent_window->destroyed_) {
    config.parent = parent_window->native_.get();
  }

  config.bounds = delegate_->GetInitialBounds(this);
  Trace("GetInitialBounds");
  config.frameless = delegate_->IsFrameless(this);
  config.can_resize = delegate_->CanResize(this);
  config.can_maximize = delegate_->CanMaximize(this);
  config.can_minimize = delegate_->CanMinimize(this);
  // Kept beyond the configuration because OnNativeStateChanged needs both answers for as long as
  // the window lives.
  can_maximize_ = config.can_maximize;
  can_minimize_ = config.can_minimize;
  Trace(std::string("IsFrameless -> ") + Bool(config.frameless) +
        ", CanResize -> " + Bool(config.can_resize) + ", CanMaximize -> " +
        Bool(config.can_maximize) + ", CanMinimize -> " +
        Bool(config.can_minimize));

  // Empty means that width or height is not positive. Only the size is replaced and the position
  // stays: bounds of 0x0 at (40, 30) with a preferred size of 800x600 become 800x600 at (40, 30).
  if (config.bounds.IsEmpty()) {
    const CefSize size = delegate_->GetPreferredSize(this);
    Trace("GetPreferredSize -> " + std::to_string(size.width) + "x" +
          std::to_string(size.height));
    config.bounds.width = size.width;
    config.bounds.height = size.height;
  }
  // Done before OnWindowCreated, where a client may add views and show the window, so those calls
  // meet a configured window.
  native_->Configure(config);

  Trace("OnWindowCreated");
  delegate_->OnWindowCreated(this);
}

void Window::Destroy() {
  if (destroyed_ || closing_)
    return;
  // A client that closes the window again from a callback below changes
  // nothing: it is closing.
  closing_ = true;
  // Erasing the list entry below may drop the last other reference, and members are still used
  // until then.
  CefRefPtr<Window> keep(this);
  Trace("OnWindowClosing");
  if (delegate_)
    delegate_->OnWindowClosing(this);

  // A copy, because closing a browser runs client callbacks that may change children_.
  const std::vector<CefRefPtr<BrowserView>> children = children_;
  for (const auto& child : children) {
    if (CefRefPtr<Browser> browser = child->browser())
      browser->Destroy();
  }
  // Must come before destroyed_ is set, since RemoveChildren detaches the native views only while
  // it is false.
  RemoveChildren();
  // Set before the native window goes, so that state changes reported on the way down are ignored.
  destroyed_ = true;
  native_->Destroy();

  Trace("OnWindowDestroyed");
  if (delegate_)
    delegate_->OnWindowDestroyed(this);
  // Clearing the member breaks a possible cycle between delegate and window. The delegate is
  // released at the end of the function, while `keep` still holds the window.
  CefRefPtr<CefWindowDelegate> delegate;
  delegate.swap(delegate_);
  std::erase_if(OpenWindows(),
                [this](const auto& window) { return window.get() == this; });
}

void Window::RemoveChildren() {
  // Emptied before any callback, so a delegate that asks for the child count gets 0 and a nested
  // removal finds nothing to do twice.
  std::vector<CefRefPtr<BrowserView>> children;
  children.swap(children_);
  for (const auto& child : children) {
    if (!destroyed_)
      native_->RemoveView(child->native());
    // The view is free before its delegate is called, so it can be added to another window from
    // there.
    child->SetWindow(nullptr);
    CefRefPtr<CefView> view = child.get();
    if (auto view_delegate = child->browser_view_delegate()) {
      view_delegate->OnWindowChanged(view, false);
      view_delegate->OnParentViewChanged(view, false, this);
    }
    if (delegate_)
      delegate_->OnChildViewChanged(this, false, view);
  }
}

// Callers report here before they look at destroyed_, so a call that then does nothing still
// appears in the trace.
void Window::Called(std::string_view call) {
  native_->Called(call);
  Trace(std::string(call));
}

void Window::Trace(const std::string& event) const {
  EngineHooks::Get().Trace("window " + std::to_string(id()) + " " + event);
}

}  // namespace core
