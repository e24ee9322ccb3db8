#include "runtime/webkit/drag_out_guard.h"

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include "runtime/core/desktop_channels.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/browser_registry.h"

namespace wk {

namespace {

// Whether the drag under way is to stay inside: asked as it starts.
bool g_keep_drag_inside = false;

gboolean OnWidgetRealized(GSignalInvocationHint* hint,
                          guint n_values,
                          const GValue* values,
                          gpointer data) {
  // WebKit shows an icon for every drag it starts, right as it starts it.
  if (!GTK_IS_DRAG_ICON(g_value_get_object(&values[0])))
    return TRUE;
  // WebKit tells nothing of what it drags.
  const core::DragContents unknown;
  g_keep_drag_inside = false;
  for (const CefRefPtr<BrowserImpl>& browser :
       BrowserRegistry::Get().Browsers()) {
    if (core::KeepDragInside(*browser, unknown, DRAG_OPERATION_EVERY)) {
      g_keep_drag_inside = true;
      break;
    }
  }
  return TRUE;
}

// Ahead of GDK's own drag, which would serve the request from the drag's
// content; a request from another program's window gets nothing.
gboolean OnXEvent(GdkX11Display* display, const XEvent* event, gpointer data) {
  if (!g_keep_drag_inside || event->type != SelectionRequest)
    return FALSE;
  const XSelectionRequestEvent& request = event->xselectionrequest;
  if (request.selection != gdk_x11_get_xatom_by_name_for_display(
                               GDK_DISPLAY(display), "XdndSelection") ||
      gdk_x11_surface_lookup_for_display(GDK_DISPLAY(display),
                                         request.requestor)) {
    return FALSE;
  }
  XEvent refusal = {};
  refusal.xselection.type = SelectionNotify;
  refusal.xselection.display = request.display;
  refusal.xselection.requestor = request.requestor;
  refusal.xselection.selection = request.selection;
  refusal.xselection.target = request.target;
  refusal.xselection.property = None;
  refusal.xselection.time = request.time;
  XSendEvent(request.display, request.requestor, False, NoEventMask, &refusal);
  return TRUE;
}

}  // namespace

void WatchDragsOut() {
  static bool watching = false;
  if (watching)
    return;
  watching = true;
  g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0,
                             OnWidgetRealized, nullptr, nullptr);
  GdkDisplay* display = gdk_display_get_default();
  if (GDK_IS_X11_DISPLAY(display))
    g_signal_connect(display, "xevent", G_CALLBACK(OnXEvent), nullptr);
}

}  // namespace wk
