/*
 * Builds a Views window from a TopLevelWindow with one vertical box as its child, and a browser
 * view from a web view that goes into such a box. Close requests and state changes travel from GTK
 * through TopLevelWindow to the core window. The queries ask GTK at the time of the call instead
 * of keeping a copy, so they also follow what the user or the window manager does to the window.
 */
#include "runtime/webkit/views_native.h"

#include "runtime/core/window.h"
#include "runtime/webkit/ui_thread.h"

namespace wk {

namespace {

// A window that is destroyed or has no surface yet gives 0, so a test for any state bit is simply
// false.
GdkToplevelState SurfaceState(GtkWindow* window) {
  GdkSurface* surface =
      window ? gtk_native_get_surface(GTK_NATIVE(window)) : nullptr;
  return surface && GDK_IS_TOPLEVEL(surface)
             ? gdk_toplevel_get_state(GDK_TOPLEVEL(surface))
             : GdkToplevelState(0);
}

}  // namespace

// Takes over the floating reference of a new web view, or adds one to a view that is already
// owned. Either way there is exactly one for the destructor to drop.
WkNativeView::WkNativeView(WebKitWebView* web_view)
    : web_view_(WEBKIT_WEB_VIEW(g_object_ref_sink(web_view))) {
  // Without expansion the box would give the view only its natural height and leave the rest
  // empty.
  gtk_widget_set_hexpand(widget(), TRUE);
  gtk_widget_set_vexpand(widget(), TRUE);
}

WkNativeView::~WkNativeView() {
  // The view may be released last on the IO thread, with its browser.
  UnrefOnUiThread(web_view_);
}

// The origin is 0,0 wherever the view sits in its window; only the size is real, and it is 0 by 0
// until GTK has laid the view out.
CefRect WkNativeView::GetBounds() {
  return CefRect(0, 0, gtk_widget_get_width(widget()),
                 gtk_widget_get_height(widget()));
}

bool WkNativeView::IsVisible() {
  return gtk_widget_get_visible(widget());
}

// Stricter than IsVisible: a view in a hidden window keeps its visible flag but is not mapped.
bool WkNativeView::IsDrawn() {
  return gtk_widget_get_mapped(widget());
}

// True for the focus widget of its own window, even while that window is not the active one.
bool WkNativeView::HasFocus() {
  return gtk_widget_is_focus(widget());
}

WkNativeWindow::WkNativeWindow(core::Window& window)
    : box_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
  // The core window outlives its native part.
  top_level_.set_on_close_request([&window] { window.RequestClose(); });
  top_level_.set_on_state_change([&window] { window.OnNativeStateChanged(); });
  gtk_window_set_child(top_level_.gtk_window(), box_);
}

void WkNativeWindow::Configure(const core::WindowConfig& config) {
  GtkWindow* window = top_level_.gtk_window();
  // The cast is not checked, so a parent must be a window of this engine.
  if (config.parent) {
    gtk_window_set_transient_for(
        window,
        static_cast<WkNativeWindow*>(config.parent)->top_level_.gtk_window());
  }
  gtk_window_set_decorated(window, !config.frameless);
  gtk_window_set_resizable(window, config.can_resize);
  // GTK 4 has no per-window maximise or minimise switch: the window
  // manager's decorations decide, so the answers only shape the record.
  // Only the size: GTK leaves a window's position to the window system.
  if (config.bounds.width > 0 && config.bounds.height > 0) {
    // Both sides must be positive: 800 by 0 sets neither, and GTK then sizes the window by its
    // content.
    gtk_window_set_default_size(window, config.bounds.width,
                                config.bounds.height);
  }
}

void WkNativeWindow::Show(cef_show_state_t first_state) {
  GtkWindow* window = top_level_.gtk_window();
  // The initial state goes with the first mapping, so that the window
  // system sees it from the start.
  if (first_state == CEF_SHOW_STATE_MAXIMIZED)
    gtk_window_maximize(window);
  if (first_state == CEF_SHOW_STATE_FULLSCREEN)
    gtk_window_fullscreen(window);
  gtk_window_present(window);
  // After presenting, because that asks for the window to be brought to the front.
  if (first_state == CEF_SHOW_STATE_MINIMIZED)
    gtk_window_minimize(window);
}

void WkNativeWindow::Hide() {
  gtk_widget_set_visible(GTK_WIDGET(top_level_.gtk_window()), FALSE);
}

void WkNativeWindow::Activate() {
  gtk_window_present(top_level_.gtk_window());
}

void WkNativeWindow::Maximize() {
  gtk_window_maximize(top_level_.gtk_window());
}

void WkNativeWindow::Minimize() {
  gtk_window_minimize(top_level_.gtk_window());
}

// Clears every state rather than going back one step: a window minimised while maximised comes
// back neither. Shading needs its own request, as GTK has no call for it.
void WkNativeWindow::Restore() {
  GtkWindow* window = top_level_.gtk_window();
  gtk_window_unmaximize(window);
  gtk_window_unminimize(window);
  gtk_window_unfullscreen(window);
  top_level_.Unshade();
}

void WkNativeWindow::SetFullscreen(bool fullscreen) {
  GtkWindow* window = top_level_.gtk_window();
  if (fullscreen)
    gtk_window_fullscreen(window);
  else
    gtk_window_unfullscreen(window);
}

void WkNativeWindow::SetTitle(const CefString& title) {
  top_level_.SetTitle(title.ToString());
}

CefString WkNativeWindow::GetTitle() {
  return top_level_.GetTitle();
}

CefRect WkNativeWindow::GetBounds() {
  GtkWindow* window = top_level_.gtk_window();
  if (!window)
    return CefRect();
  int width = gtk_widget_get_width(GTK_WIDGET(window));
  int height = gtk_widget_get_height(GTK_WIDGET(window));
  // Before the first layout GTK reports 0 by 0, so the default size stands in: a window configured
  // as 800 by 600 gives that even before Show.
  if (width == 0 || height == 0)
    gtk_window_get_default_size(window, &width, &height);
  return CefRect(0, 0, width, height);
}

bool WkNativeWindow::IsVisible() {
  return gtk_widget_get_visible(GTK_WIDGET(top_level_.gtk_window()));
}

bool WkNativeWindow::IsDrawn() {
  return gtk_widget_get_mapped(GTK_WIDGET(top_level_.gtk_window()));
}

bool WkNativeWindow::IsActive() {
  return gtk_window_is_active(top_level_.gtk_window());
}

bool WkNativeWindow::IsMaximized() {
  return gtk_window_is_maximized(top_level_.gtk_window());
}

// The surface's state covers minimising and the X11 property covers shading; either one puts the
// page out of sight.
bool WkNativeWindow::IsMinimized() {
  return (SurfaceState(top_level_.gtk_window()) &
          GDK_TOPLEVEL_STATE_MINIMIZED) ||
         top_level_.IsShaded();
}

bool WkNativeWindow::IsFullscreen() {
  return gtk_window_is_fullscreen(top_level_.gtk_window());
}

CefWindowHandle WkNativeWindow::GetHandle() {
  return top_level_.handle();
}

void WkNativeWindow::AddView(core::NativeView& view) {
  gtk_box_append(GTK_BOX(box_), static_cast<WkNativeView&>(view).widget());
}

// The box drops only its own reference. The view still holds one, so the widget survives and can
// be added to another window.
void WkNativeWindow::RemoveView(core::NativeView& view) {
  gtk_box_remove(GTK_BOX(box_), static_cast<WkNativeView&>(view).widget());
}

void WkNativeWindow::FocusView(core::NativeView& view) {
  gtk_widget_grab_focus(static_cast<WkNativeView&>(view).widget());
}

// The box goes with the window, so views must be added or removed before this.
void WkNativeWindow::Destroy() {
  top_level_.Destroy();
}

}  // namespace wk
