/*
 * Implements a top-level window as a GtkWindow whose child is a vertical box holding the browser
 * views' widgets. Creation enters the window in a list of open windows, then Initialize applies
 * the delegate's answers to it. Close requests pass through RequestClose, which asks the delegate,
 * to Destroy, which ends the browsers, empties the box, destroys the GtkWindow and drops both the
 * delegate and the list's reference. A client may hold the object longer than that, so methods
 * check for a destroyed window before they touch GTK.
 */
#include "runtime/webkit/window_impl.h"

#include <utility>

#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/browser_view_impl.h"
#include "runtime/webkit/engine.h"
#include "runtime/webkit/ui_thread.h"

// static
CefRefPtr<CefWindow> CefWindow::CreateTopLevelWindow(
    CefRefPtr<CefWindowDelegate> delegate) {
  if (!wk::Engine::Get().initialized() || !wk::OnUiThread())
    return nullptr;
  CefRefPtr<wk::WindowImpl> window = new wk::WindowImpl(std::move(delegate));
  // The delegate's callbacks run inside this call, so a window closed from OnWindowCreated is
  // returned already closed.
  window->Initialize();
  return window.get();
}

namespace wk {

namespace {

// The windows that are open; the runtime's references to them.
std::vector<CefRefPtr<WindowImpl>>& OpenWindows() {
  // Allocated once and not freed, so no window is released by static destructors at exit.
  static auto* const windows = new std::vector<CefRefPtr<WindowImpl>>();
  return *windows;
}

// Gives no state bits for a null window or for one not yet realized, which has no surface.
GdkToplevelState SurfaceState(GtkWindow* window) {
  GdkSurface* surface =
      window ? gtk_native_get_surface(GTK_NATIVE(window)) : nullptr;
  return surface && GDK_IS_TOPLEVEL(surface)
             ? gdk_toplevel_get_state(GDK_TOPLEVEL(surface))
             : GdkToplevelState(0);
}

}  // namespace

WindowImpl::WindowImpl(CefRefPtr<CefWindowDelegate> delegate)
    : delegate_(std::move(delegate)),
      box_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
  // Captures a bare pointer: a counted one, stored in the window's own member, would be a cycle
  // that keeps the window alive for good.
  top_level_.set_on_close_request([this] { RequestClose(); });
  gtk_window_set_child(top_level_.gtk_window(), box_);
  // This reference keeps the window open when the client keeps none; Destroy removes it.
  OpenWindows().push_back(this);
}

WindowImpl::~WindowImpl() = default;

// static
void WindowImpl::DestroyAll() {
  // A copy, because Destroy erases each window from the list during the loop.
  const std::vector<CefRefPtr<WindowImpl>> windows = OpenWindows();
  for (const auto& window : windows)
    window->Destroy();
}

CefRefPtr<CefBrowserView> WindowImpl::AsBrowserView() {
  return nullptr;
}

CefRefPtr<CefPanel> WindowImpl::AsPanel() {
  return this;
}

bool WindowImpl::IsValid() {
  return !top_level_.destroyed();
}

bool WindowImpl::IsAttached() {
  return !top_level_.destroyed();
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

// The origin is 0, 0, as GTK does not tell a window's position. A window without an allocation has
// width 0 and reports its default size instead: one created at 800 by 600 and not yet shown gives
// (0, 0, 800, 600).
CefRect WindowImpl::GetBounds() {
  GtkWindow* window = top_level_.gtk_window();
  if (!window)
    return CefRect();
  int width = gtk_widget_get_width(GTK_WIDGET(window));
  int height = gtk_widget_get_height(GTK_WIDGET(window));
  if (width == 0 || height == 0)
    gtk_window_get_default_size(window, &width, &height);
  return CefRect(0, 0, width, height);
}

CefSize WindowImpl::GetPreferredSize() {
  return delegate_ ? delegate_->GetPreferredSize(this) : CefSize();
}

bool WindowImpl::IsVisible() {
  GtkWindow* window = top_level_.gtk_window();
  return window && gtk_widget_get_visible(GTK_WIDGET(window));
}

// Mapped is stricter than the visible flag that IsVisible reads.
bool WindowImpl::IsDrawn() {
  GtkWindow* window = top_level_.gtk_window();
  return window && gtk_widget_get_mapped(GTK_WIDGET(window));
}

bool WindowImpl::HasFocus() {
  return IsActive();
}

void WindowImpl::RequestFocus() {
  Activate();
}

CefRefPtr<CefWindow> WindowImpl::AsWindow() {
  return this;
}

// Takes browser views only. Another kind of view, one that already has a window, or a call on a
// destroyed window is ignored without a callback.
void WindowImpl::AddChildView(CefRefPtr<CefView> view) {
  auto* child = dynamic_cast<BrowserViewImpl*>(view.get());
  if (!child || child->window() || top_level_.destroyed())
    return;
  children_.push_back(child);
  gtk_box_append(GTK_BOX(box_), child->widget());
  // Attached before any delegate is told, so that a callback already finds the view in the child
  // list and in the box.
  child->AttachTo(this);
  if (auto view_delegate = child->browser_view_delegate()) {
    view_delegate->OnParentViewChanged(view, true, this);
    view_delegate->OnWindowChanged(view, true);
  }
  if (delegate_)
    delegate_->OnChildViewChanged(this, true, view);
}

void WindowImpl::RemoveAllChildViews() {
  RemoveChildren();
}

size_t WindowImpl::GetChildViewCount() {
  return children_.size();
}

CefRefPtr<CefView> WindowImpl::GetChildViewAt(int index) {
  // With two children, 0 and 1 give a view, while -1 and 2 give null.
  if (index < 0 || static_cast<size_t>(index) >= children_.size())
    return nullptr;
  return children_[index].get();
}

void WindowImpl::Show() {
  GtkWindow* window = top_level_.gtk_window();
  if (!window)
    return;
  // The initial state counts for the first Show only; a later one leaves the state the user chose.
  const bool first = !shown_once_;
  shown_once_ = true;
  // The initial state goes with the first mapping, so that the window
  // system sees it from the start.
  if (first && initial_show_state_ == CEF_SHOW_STATE_MAXIMIZED)
    gtk_window_maximize(window);
  if (first && initial_show_state_ == CEF_SHOW_STATE_FULLSCREEN)
    gtk_window_fullscreen(window);
  gtk_window_present(window);
  // Comes after presenting, which asks for the window to be brought to the front and could undo an
  // earlier minimize.
  if (first && initial_show_state_ == CEF_SHOW_STATE_MINIMIZED)
    gtk_window_minimize(window);
}

void WindowImpl::Hide() {
  if (GtkWindow* window = top_level_.gtk_window())
    gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
}

void WindowImpl::Close() {
  RequestClose();
}

bool WindowImpl::IsClosed() {
  return top_level_.destroyed();
}

void WindowImpl::Activate() {
  if (GtkWindow* window = top_level_.gtk_window())
    gtk_window_present(window);
}

bool WindowImpl::IsActive() {
  GtkWindow* window = top_level_.gtk_window();
  return window && gtk_window_is_active(window);
}

void WindowImpl::Maximize() {
  if (GtkWindow* window = top_level_.gtk_window())
    gtk_window_maximize(window);
}

void WindowImpl::Minimize() {
  if (GtkWindow* window = top_level_.gtk_window())
    gtk_window_minimize(window);
}

// Clears all three states, whichever of them is set.
void WindowImpl::Restore() {
  GtkWindow* window = top_level_.gtk_window();
  if (!window)
    return;
  gtk_window_unmaximize(window);
  gtk_window_unminimize(window);
  gtk_window_unfullscreen(window);
}

void WindowImpl::SetFullscreen(bool fullscreen) {
  GtkWindow* window = top_level_.gtk_window();
  if (!window)
    return;
  if (fullscreen)
    gtk_window_fullscreen(window);
  else
    gtk_window_unfullscreen(window);
}

bool WindowImpl::IsMaximized() {
  GtkWindow* window = top_level_.gtk_window();
  return window && gtk_window_is_maximized(window);
}

bool WindowImpl::IsMinimized() {
  // Read from the surface, since GtkWindow has no query for this state. It is false until the
  // window is realized.
  return SurfaceState(top_level_.gtk_window()) & GDK_TOPLEVEL_STATE_MINIMIZED;
}

bool WindowImpl::IsFullscreen() {
  GtkWindow* window = top_level_.gtk_window();
  return window && gtk_window_is_fullscreen(window);
}

void WindowImpl::SetTitle(const CefString& title) {
  top_level_.SetTitle(title.ToString());
}

CefString WindowImpl::GetTitle() {
  return top_level_.GetTitle();
}

CefWindowHandle WindowImpl::GetWindowHandle() {
  return top_level_.destroyed() ? nullptr : top_level_.handle();
}

cef_runtime_style_t WindowImpl::GetRuntimeStyle() {
  return runtime_style_;
}

void WindowImpl::Initialize() {
  if (!delegate_)
    return;
  GtkWindow* window = top_level_.gtk_window();
  const cef_runtime_style_t style = delegate_->GetWindowRuntimeStyle();
  // The default style is resolved here, so GetRuntimeStyle does not hand it back to the client.
  runtime_style_ =
      style == CEF_RUNTIME_STYLE_DEFAULT ? CEF_RUNTIME_STYLE_CHROME : style;
  initial_show_state_ = delegate_->GetInitialShowState(this);

  bool is_menu = false;
  bool can_activate_menu = true;
  if (CefRefPtr<CefWindow> parent =
          delegate_->GetParentWindow(this, &is_menu, &can_activate_menu)) {
    // Being transient ties this window to its parent: CloseDialogsOf on the parent finds it by
    // this link and closes it too, if visible.
    if (auto* parent_window = dynamic_cast<WindowImpl*>(parent.get()))
      gtk_window_set_transient_for(window,
                                   parent_window->top_level_.gtk_window());
  }

  const CefRect bounds = delegate_->GetInitialBounds(this);
  gtk_window_set_decorated(window, !delegate_->IsFrameless(this));
  gtk_window_set_resizable(window, delegate_->CanResize(this));
  // Empty bounds fall back to the preferred size: bounds of 0 by 0 with a preferred 1024 by 768
  // open at 1024 by 768. If that is not positive in both directions, no default size is set.
  if (bounds.IsEmpty()) {
    const CefSize size = delegate_->GetPreferredSize(this);
    if (size.width > 0 && size.height > 0)
      gtk_window_set_default_size(window, size.width, size.height);
  } else {
    // Only the size: GTK leaves a window's position to the window system.
    gtk_window_set_default_size(window, bounds.width, bounds.height);
  }

  // Told last, so that a delegate that adds views or calls Show here finds the parent, size and
  // initial state in place.
  delegate_->OnWindowCreated(this);
}

// Without a delegate the window closes at once. When CanClose refuses, nothing changes and a later
// request asks again.
void WindowImpl::RequestClose() {
  if (top_level_.destroyed())
    return;
  // CanClose runs client code and Destroy drops the list's reference; either could otherwise free
  // the window in the middle of this call.
  CefRefPtr<WindowImpl> keep(this);
  if (!delegate_ || delegate_->CanClose(this))
    Destroy();
}

bool WindowImpl::OnUnhandledKeyEvent(const CefKeyEvent& event) {
  return delegate_ && delegate_->OnKeyEvent(this, event);
}

// Closes without asking CanClose, which is why DestroyAll calls it directly. A call after the
// GtkWindow is destroyed does nothing.
void WindowImpl::Destroy() {
  if (top_level_.destroyed())
    return;
  CefRefPtr<WindowImpl> keep(this);
  if (delegate_)
    delegate_->OnWindowClosing(this);

  // A copy, since ending a browser may call back into the client and change children_. It also
  // keeps each view alive through the loop.
  const std::vector<CefRefPtr<BrowserViewImpl>> children = children_;
  for (const auto& child : children) {
    if (BrowserImpl* browser = child->browser())
      browser->Destroy();
  }
  // Must precede the GtkWindow's destruction: the box belongs to that window, and the views'
  // widgets have to leave it while it still exists.
  RemoveChildren();
  top_level_.Destroy();

  if (delegate_)
    delegate_->OnWindowDestroyed(this);
  // Swapped into a local so that delegate_ is already null when the reference is released at the
  // end. Letting go also breaks the cycle with a delegate that holds its window.
  CefRefPtr<CefWindowDelegate> delegate;
  delegate.swap(delegate_);
  // Ends the runtime's hold on the window; from here to the return, the local reference above
  // keeps the object alive.
  std::erase_if(OpenWindows(),
                [this](const auto& window) { return window.get() == this; });
}

// The list is emptied before any callback, so a delegate sees a child count of 0 and a nested call
// finds nothing to remove.
void WindowImpl::RemoveChildren() {
  std::vector<CefRefPtr<BrowserViewImpl>> children;
  children.swap(children_);
  for (const auto& child : children) {
    gtk_box_remove(GTK_BOX(box_), child->widget());
    child->DetachFromWindow();
    CefRefPtr<CefView> view = child.get();
    if (auto view_delegate = child->browser_view_delegate()) {
      // The reverse of AddChildView's order: first the window is gone, then the parent.
      view_delegate->OnWindowChanged(view, false);
      view_delegate->OnParentViewChanged(view, false, this);
    }
    if (delegate_)
      delegate_->OnChildViewChanged(this, false, view);
  }
}

}  // namespace wk
