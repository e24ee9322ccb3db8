#include "runtime/webkit/top_level_window.h"

#include <unordered_map>

#include <gdk/x11/gdkx.h>

#include "include/base/cef_logging.h"
#include "runtime/webkit/startup_trace.h"

namespace wk {

namespace {

constexpr char kAffinityProperty[] = "_TESSERA_DISPLAY_AFFINITY";

// UI thread only.
std::unordered_map<HWND, TopLevelWindow*>& Windows() {
  static auto* const windows = new std::unordered_map<HWND, TopLevelWindow*>();
  return *windows;
}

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
}

TopLevelWindow::~TopLevelWindow() {
  Destroy();
}

// static
TopLevelWindow* TopLevelWindow::FromHandle(HWND handle) {
  const auto it = Windows().find(handle);
  return it == Windows().end() ? nullptr : it->second;
}

HWND TopLevelWindow::handle() const {
  return reinterpret_cast<HWND>(window_);
}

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
  return title ? title : "";
}

void TopLevelWindow::Destroy() {
  if (!window_)
    return;
  Windows().erase(handle());
  GtkWindow* window = window_;
  window_ = nullptr;
  g_signal_handlers_disconnect_by_data(window, this);
  gtk_window_destroy(window);
  g_object_unref(window);
}

// static
void TopLevelWindow::OnRealize(GtkWidget* widget, gpointer self) {
  MarkStartup("window realized");
  static_cast<TopLevelWindow*>(self)->ApplyDisplayAffinity();
}

// static
gboolean TopLevelWindow::OnCloseRequest(GtkWindow* window, gpointer self) {
  // The owner decides, and destroys the window itself when it may close.
  auto* top_level = static_cast<TopLevelWindow*>(self);
  if (top_level->on_close_request_)
    top_level->on_close_request_();
  return TRUE;
}

void TopLevelWindow::ApplyDisplayAffinity() {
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
