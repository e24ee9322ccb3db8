/*
 * Wraps one GtkWindow and lists it in a table by its handle, from the constructor until Destroy. A
 * close request runs the owner's callback and goes no further, so the window stays until Destroy
 * is called. Realizing the window supplies the surface, whose state changes are passed to the
 * owner, and writes an affinity that was set earlier. On X11 the display's raw events are watched
 * too, since shading shows only in a window property.
 */
#include "runtime/webkit/top_level_window.h"

#include <unordered_map>

#include <X11/Xatom.h>
#include <gdk/x11/gdkx.h>

#include "include/base/cef_logging.h"
#include "runtime/webkit/paint_memory.h"
#include "runtime/webkit/startup_trace.h"
#include "runtime/webkit/window_close.h"

namespace wk {

namespace {

constexpr char kAffinityProperty[] = "_TESSERA_DISPLAY_AFFINITY";
constexpr char kStateProperty[] = "_NET_WM_STATE";
constexpr char kShadedState[] = "_NET_WM_STATE_SHADED";

// UI thread only.
std::unordered_map<HWND, TopLevelWindow*>& Windows() {
  // Allocated once and never freed, so the table is still there for a window destroyed during
  // static destruction.
  static auto* const windows = new std::unordered_map<HWND, TopLevelWindow*>();
  return *windows;
}

// Null stands for a value outside the three known ones; SetDisplayAffinity then returns false and
// keeps the affinity it had.
const char* AffinityName(DWORD affinity) {
  switch (affinity) {
    case WDA_NONE:
      return "none";
    case WDA_MONITOR:
      return "monitor";
    case WDA_EXCLUDEFROMCAPTURE:
      return "exclude-from-capture";
    default:
      return nullptr;
  }
}

}  // namespace

TopLevelWindow::TopLevelWindow() : window_(GTK_WINDOW(gtk_window_new())) {
  // GTK keeps top-level windows itself; this reference keeps the object
  // readable until Destroy has let go of it.
  g_object_ref(window_);
  g_signal_connect(window_, "realize", G_CALLBACK(OnRealize), this);
  g_signal_connect(window_, "close-request", G_CALLBACK(OnCloseRequest), this);
  Windows()[handle()] = this;
  WatchDroppedCloseRequests();
}

TopLevelWindow::~TopLevelWindow() {
  Destroy();
}

// static
TopLevelWindow* TopLevelWindow::FromHandle(HWND handle) {
  const auto it = Windows().find(handle);
  return it == Windows().end() ? nullptr : it->second;
}

void TopLevelWindow::RequestClose() {
  // The owner decides, and destroys the window itself when it may close.
  if (on_close_request_)
    on_close_request_();
}

HWND TopLevelWindow::handle() const {
  return reinterpret_cast<HWND>(window_);
}

// True means that the value was accepted, not that the mark is written yet. WDA_MONITOR set before
// the window is realized only stores "monitor"; OnRealize then writes the property.
bool TopLevelWindow::SetDisplayAffinity(DWORD affinity) {
  const char* name = AffinityName(affinity);
  if (!name || destroyed())
    return false;
  affinity_ = name;
  ApplyDisplayAffinity();
  return true;
}

void TopLevelWindow::SetTitle(const std::string& title) {
  if (window_)
    gtk_window_set_title(window_, title.c_str());
}

std::string TopLevelWindow::GetTitle() const {
  const char* title = window_ ? gtk_window_get_title(window_) : nullptr;
  // GTK returns null for a window without a title, and a std::string must not be built from null.
  return title ? title : "";
}

void TopLevelWindow::Destroy() {
  if (!window_)
    return;
  // Must come while window_ is still set, because handle() is made from it and would find no entry
  // afterwards.
  Windows().erase(handle());
  GtkWindow* window = window_;
  // Cleared before the window is destroyed, so that a nested Destroy returns at once and
  // destroyed() is already true for code that runs during the teardown.
  window_ = nullptr;
  g_signal_handlers_disconnect_by_data(window, this);
  if (surface_) {
    g_signal_handlers_disconnect_by_data(surface_, this);
    // The display outlives the window, so a handler left on it would be called with a pointer to a
    // wrapper that may be gone.
    g_signal_handlers_disconnect_by_data(gdk_surface_get_display(surface_),
                                         this);
  }
  surface_ = nullptr;
  gtk_window_destroy(window);
  // Drops the constructor's reference; gtk_window_destroy has let go of GTK's own.
  g_object_unref(window);
}

// static
void TopLevelWindow::OnRealize(GtkWidget* widget, gpointer self) {
  MarkStartup("window realized");
  auto* top_level = static_cast<TopLevelWindow*>(self);
  top_level->ApplyDisplayAffinity();
  WatchPaints(widget);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
  if (!top_level->surface_ && GDK_IS_TOPLEVEL(surface)) {
    top_level->surface_ = surface;
    g_signal_connect(surface, "notify::state", G_CALLBACK(OnSurfaceState),
                     self);
    // GTK keeps no state for shading; the window manager's property tells.
    if (GDK_IS_X11_SURFACE(surface)) {
      g_signal_connect(gdk_surface_get_display(surface), "xevent",
                       G_CALLBACK(OnXEvent), self);
    }
  }
}

// static
gboolean TopLevelWindow::OnXEvent(GdkDisplay* display,
                                  gpointer xevent,
                                  gpointer self) {
  auto* top_level = static_cast<TopLevelWindow*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  // The display reports events for all its windows, so both the window and the property are
  // compared. Any change of the state property passes, not shading alone, so for one maximise the
  // owner may be called from here and from OnSurfaceState.
  if (event->type == PropertyNotify && top_level->surface_ &&
      event->xproperty.window == gdk_x11_surface_get_xid(top_level->surface_) &&
      event->xproperty.atom ==
          gdk_x11_get_xatom_by_name_for_display(display, kStateProperty) &&
      top_level->on_state_change_) {
    top_level->on_state_change_();
  }
  // GTK reads the property for its own states too.
  return GDK_EVENT_PROPAGATE;
}

bool TopLevelWindow::IsShaded() const {
  if (!surface_ || !GDK_IS_X11_SURFACE(surface_))
    return false;
  GdkDisplay* display = gdk_surface_get_display(surface_);
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  const Atom shaded =
      gdk_x11_get_xatom_by_name_for_display(display, kShadedState);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // Reads at most 64 atoms from the start of the property and does not delete it. A missing
  // property leaves the type at None, which fails the check and counts as not shaded.
  if (XGetWindowProperty(
          xdisplay, gdk_x11_surface_get_xid(surface_),
          gdk_x11_get_xatom_by_name_for_display(display, kStateProperty), 0, 64,
          False, XA_ATOM, &type, &format, &count, &remaining,
          &data) == Success &&
      type == XA_ATOM && format == 32) {
    // Xlib returns items of format 32 as an array of longs, 8 bytes each on 64-bit Linux, and Atom
    // is an unsigned long, so the cast steps correctly.
    const Atom* states = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i)
      found = states[i] == shaded;
  }
  // Outside the type check, so that data of an unexpected type is freed too.
  if (data)
    XFree(data);
  return found;
}

void TopLevelWindow::Unshade() {
  if (!surface_ || !GDK_IS_X11_SURFACE(surface_))
    return;
  GdkDisplay* display = gdk_surface_get_display(surface_);
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  // The window-manager protocol's request to drop a state: the window
  // manager owns the property.
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = gdk_x11_surface_get_xid(surface_);
  event.xclient.message_type =
      gdk_x11_get_xatom_by_name_for_display(display, kStateProperty);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 0;  // remove
  event.xclient.data.l[1] =
      gdk_x11_get_xatom_by_name_for_display(display, kShadedState);
  event.xclient.data.l[3] = 1;  // from an application
  // Window managers listen on the root window with these masks. The call only asks: IsShaded stays
  // true until the window manager has changed the property, and that change then reaches OnXEvent.
  XSendEvent(xdisplay, DefaultRootWindow(xdisplay), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// static
void TopLevelWindow::OnSurfaceState(GObject* surface,
                                    GParamSpec*,
                                    gpointer self) {
  auto* top_level = static_cast<TopLevelWindow*>(self);
  if (top_level->on_state_change_)
    top_level->on_state_change_();
}

// static
gboolean TopLevelWindow::OnCloseRequest(GtkWindow* window, gpointer self) {
  OnCloseRequestArrived(window);
  static_cast<TopLevelWindow*>(self)->RequestClose();
  // TRUE stops GTK's default handler, which would destroy the window without asking the owner.
  return TRUE;
}

void TopLevelWindow::ApplyDisplayAffinity() {
  // The property needs an X window, which exists only once realized. Both SetDisplayAffinity and
  // OnRealize call this, so the two may happen in either order.
  if (affinity_.empty() || !window_ ||
      !gtk_widget_get_realized(GTK_WIDGET(window_))) {
    return;
  }
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  if (GDK_IS_X11_SURFACE(surface)) {
    gdk_x11_surface_set_utf8_property(surface, kAffinityProperty,
                                      affinity_.c_str());
    return;
  }
  // Off X11, the compositor alone decides what a capture takes.
  LOG(WARNING) << "display affinity \"" << affinity_
               << "\" not marked: only an X11 window carries the mark, and "
                  "Wayland lets no client keep its window out of captures";
}

}  // namespace wk
