#include "runtime/webkit/drop_guard.h"

#include <webkit/webkit.h>

#include "runtime/core/desktop_channels.h"
#include "runtime/webkit/browser_impl.h"

namespace wk {

namespace {

// What a drag offers, by its formats: when a drag enters, GTK tells the
// kinds of data on offer, not the data itself.
core::DragContents ContentsOffered(GdkDrop* drop) {
  GdkContentFormats* formats = gdk_drop_get_formats(drop);
  core::DragContents contents;
  contents.is_file =
      gdk_content_formats_contain_gtype(formats, GDK_TYPE_FILE_LIST) ||
      gdk_content_formats_contain_gtype(formats, G_TYPE_FILE);
  contents.is_link =
      gdk_content_formats_contain_mime_type(formats, "text/uri-list") ||
      gdk_content_formats_contain_mime_type(formats, "_NETSCAPE_URL") ||
      gdk_content_formats_contain_mime_type(formats, "text/x-moz-url");
  contents.is_fragment =
      gdk_content_formats_contain_mime_type(formats, "text/plain") ||
      gdk_content_formats_contain_mime_type(formats,
                                            "text/plain;charset=utf-8") ||
      gdk_content_formats_contain_gtype(formats, G_TYPE_STRING);
  return contents;
}

cef_drag_operations_mask_t Operations(GdkDragAction actions) {
  uint32_t mask = DRAG_OPERATION_NONE;
  if (actions & GDK_ACTION_COPY)
    mask |= DRAG_OPERATION_COPY;
  if (actions & GDK_ACTION_MOVE)
    mask |= DRAG_OPERATION_MOVE;
  if (actions & GDK_ACTION_LINK)
    mask |= DRAG_OPERATION_LINK;
  return static_cast<cef_drag_operations_mask_t>(mask);
}

DropGuard* Guard(gpointer self) {
  return static_cast<DropGuard*>(self);
}

GtkEventController* NewDropTarget() {
  GtkEventController* target = GTK_EVENT_CONTROLLER(gtk_drop_target_async_new(
      nullptr, static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE |
                                          GDK_ACTION_LINK)));
  // On the window: GTK tells a drag's arrival to the widgets under it from
  // the window down, and each drop target on a widget accepts it on its
  // own. Only above the web view can a refusal come before WebKit's accept;
  // the client is asked as the drag enters the window, wherever it goes.
  gtk_event_controller_set_propagation_phase(target, GTK_PHASE_CAPTURE);
  return target;
}

}  // namespace

DropGuard::DropGuard(BrowserImpl* browser)
    : browser_(browser),
      web_view_(GTK_WIDGET(g_object_ref(browser->web_view()))),
      target_(NewDropTarget()),
      follower_(web_view_, {target_}) {
  g_signal_connect(target_, "accept", G_CALLBACK(OnAccept), this);
  g_signal_connect(target_, "drag-enter", G_CALLBACK(OnRefusedDragOver), this);
  g_signal_connect(target_, "drag-motion", G_CALLBACK(OnRefusedDragOver), this);
  g_signal_connect(target_, "drag-leave", G_CALLBACK(OnRefusedDragLeave), this);
  g_signal_connect(target_, "drop", G_CALLBACK(OnRefusedDrop), this);
}

DropGuard::~DropGuard() {
  ReleaseWebKitDropTargets();
  g_signal_handlers_disconnect_by_data(target_, this);
  g_object_unref(target_);
  g_object_unref(web_view_);
}

// static
gboolean DropGuard::OnAccept(GtkDropTargetAsync* target,
                             GdkDrop* drop,
                             gpointer self) {
  DropGuard* guard = Guard(self);
  // A drag the process's own pages started has not come from outside: the
  // page may drop it on itself. A drag the client lets through is none of
  // this target's business.
  if (gdk_drop_get_drag(drop) ||
      !core::RefuseDrag(*guard->browser_, ContentsOffered(drop),
                        Operations(gdk_drop_get_actions(drop)))) {
    return FALSE;
  }
  guard->HoldWebKitDropTargets();
  return TRUE;
}

// static
GdkDragAction DropGuard::OnRefusedDragOver(GtkDropTargetAsync* target,
                                           GdkDrop* drop,
                                           double x,
                                           double y,
                                           gpointer self) {
  // No action on offer: the drag's source shows that it cannot drop here.
  return static_cast<GdkDragAction>(0);
}

// static
void DropGuard::OnRefusedDragLeave(GtkDropTargetAsync* target,
                                   GdkDrop* drop,
                                   gpointer self) {
  Guard(self)->ReleaseWebKitDropTargets();
}

// static
gboolean DropGuard::OnRefusedDrop(GtkDropTargetAsync* target,
                                  GdkDrop* drop,
                                  double x,
                                  double y,
                                  gpointer self) {
  gdk_drop_finish(drop, static_cast<GdkDragAction>(0));
  Guard(self)->ReleaseWebKitDropTargets();
  return TRUE;
}

void DropGuard::HoldWebKitDropTargets() {
  // Every drop target on the web view is WebKit's. Off the widget, the
  // drag's arrival, moves and drop never reach them.
  GListModel* controllers = gtk_widget_observe_controllers(web_view_);
  for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
    auto* controller =
        static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
    if (GTK_IS_DROP_TARGET_ASYNC(controller) || GTK_IS_DROP_TARGET(controller))
      held_.push_back(GTK_EVENT_CONTROLLER(g_object_ref(controller)));
    g_object_unref(controller);
  }
  g_object_unref(controllers);
  for (GtkEventController* controller : held_)
    gtk_widget_remove_controller(web_view_, controller);
}

void DropGuard::ReleaseWebKitDropTargets() {
  // The web view takes back the reference held for it.
  for (GtkEventController* controller : held_)
    gtk_widget_add_controller(web_view_, controller);
  held_.clear();
}

}  // namespace wk
