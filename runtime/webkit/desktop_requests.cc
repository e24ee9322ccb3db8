#include "runtime/webkit/desktop_requests.h"

#include <string>
#include <utility>
#include <vector>

#include <webkit/webkit.h>

#include "runtime/core/page_requests.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/ui_thread.h"

namespace wk {

namespace {

BrowserImpl* Browser(gpointer data) {
  return static_cast<BrowserImpl*>(data);
}

// "scheme://host[:port]" of the page on show.
std::string PageOrigin(WebKitWebView* web_view) {
  const char* uri = webkit_web_view_get_uri(web_view);
  if (!uri)
    return std::string();
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(uri);
  gchar* text = webkit_security_origin_to_string(origin);
  std::string result = text ? text : "";
  g_free(text);
  webkit_security_origin_unref(origin);
  return result;
}

gboolean OnRunFileChooser(WebKitWebView* web_view,
                          WebKitFileChooserRequest* request,
                          gpointer data) {
  BrowserImpl* browser = Browser(data);
  if (!browser->IsOpen())
    return FALSE;
  core::FileChooserRequest chooser;
  chooser.mode = webkit_file_chooser_request_get_select_multiple(request)
                     ? FILE_DIALOG_OPEN_MULTIPLE
                     : FILE_DIALOG_OPEN;
  if (const gchar* const* types =
          webkit_file_chooser_request_get_mime_types(request)) {
    for (; *types; ++types)
      chooser.accept_filters.emplace_back(*types);
  }
  g_object_ref(request);
  auto answer = [request](std::optional<std::vector<std::string>> paths) {
    if (paths) {
      std::vector<const gchar*> files;
      for (const std::string& path : *paths)
        files.push_back(path.c_str());
      files.push_back(nullptr);
      webkit_file_chooser_request_select_files(request, files.data());
    } else {
      webkit_file_chooser_request_cancel(request);
    }
    g_object_unref(request);
  };
  if (core::OfferFileChooser(*browser, chooser, std::move(answer)))
    return TRUE;
  g_object_unref(request);
  return FALSE;
}

gboolean OnPrint(WebKitWebView* web_view,
                 WebKitPrintOperation* operation,
                 gpointer data) {
  BrowserImpl* browser = Browser(data);
  if (!browser->IsOpen())
    return TRUE;
  g_object_ref(operation);
  auto answer = [operation](bool print) {
    if (print)
      webkit_print_operation_print(operation);
    g_object_unref(operation);
  };
  if (core::OfferPrint(*browser, std::move(answer)))
    return TRUE;
  g_object_unref(operation);
  return FALSE;
}

// The cef_media_access_permission_types_t bits a capture request asks for.
uint32_t MediaDevices(WebKitUserMediaPermissionRequest* request) {
  uint32_t devices = 0;
  if (webkit_user_media_permission_is_for_display_device(request)) {
    devices |= CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;
    if (webkit_user_media_permission_is_for_audio_device(request))
      devices |= CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE;
    return devices;
  }
  if (webkit_user_media_permission_is_for_audio_device(request))
    devices |= CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
  if (webkit_user_media_permission_is_for_video_device(request))
    devices |= CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
  return devices;
}

// The cef_permission_request_types_t bit of a prompt; none for the kinds
// the runtime has no prompt for, which keep WebKit's handling.
uint32_t PromptType(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request))
    return CEF_PERMISSION_TYPE_GEOLOCATION;
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
    return CEF_PERMISSION_TYPE_NOTIFICATIONS;
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request))
    return CEF_PERMISSION_TYPE_CLIPBOARD;
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request))
    return CEF_PERMISSION_TYPE_POINTER_LOCK;
  return CEF_PERMISSION_TYPE_NONE;
}

gboolean OnPermissionRequest(WebKitWebView* web_view,
                             WebKitPermissionRequest* request,
                             gpointer data) {
  BrowserImpl* browser = Browser(data);
  if (!browser->IsOpen())
    return FALSE;
  const std::string origin = PageOrigin(web_view);
  g_object_ref(request);
  bool taken = false;
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    taken = core::OfferMediaAccess(
        *browser, origin,
        MediaDevices(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request)),
        [request](uint32_t granted) {
          // WebKit grants a capture whole or not at all.
          if (granted)
            webkit_permission_request_allow(request);
          else
            webkit_permission_request_deny(request);
          g_object_unref(request);
        });
  } else if (const uint32_t type = PromptType(request)) {
    taken = core::OfferPermissionPrompt(
        *browser, origin, type,
        [request](cef_permission_request_result_t result) {
          if (result == CEF_PERMISSION_RESULT_ACCEPT)
            webkit_permission_request_allow(request);
          else
            webkit_permission_request_deny(request);
          g_object_unref(request);
        });
  }
  if (!taken)
    g_object_unref(request);
  return taken;
}

gboolean OnEnterFullscreen(WebKitWebView* web_view, gpointer data) {
  BrowserImpl* browser = Browser(data);
  if (browser->OnPageFullscreenChange(true))
    return FALSE;
  // TRUE keeps the window as it is; WebKit still lets the element fill the
  // view, so the page is taken out of fullscreen again at once.
  CefRefPtr<BrowserImpl> keep(browser);
  PostUiTask([keep] { LeaveFullscreen(keep.get()); });
  return TRUE;
}

gboolean OnLeaveFullscreen(WebKitWebView* web_view, gpointer data) {
  Browser(data)->OnPageFullscreenChange(false);
  return FALSE;
}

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

constexpr char kPhaseKey[] = "tessera-drop-phase";

// Takes WebKit's own drop targets on the web view (all but `ours`) out of
// the event flow while a refused drag is over it, so that the page hears
// nothing of the drag, and puts them back afterwards.
void SetWebKitDropTargetsHeld(GtkDropTargetAsync* ours, bool held) {
  GtkWidget* web_view =
      gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(ours));
  GListModel* controllers = gtk_widget_observe_controllers(web_view);
  for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
    auto* controller =
        static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
    const bool is_drop_target =
        GTK_IS_DROP_TARGET_ASYNC(controller) || GTK_IS_DROP_TARGET(controller);
    if (is_drop_target && controller != GTK_EVENT_CONTROLLER(ours)) {
      if (held) {
        g_object_set_data(
            G_OBJECT(controller), kPhaseKey,
            GINT_TO_POINTER(
                gtk_event_controller_get_propagation_phase(controller) + 1));
        gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_NONE);
      } else if (gpointer phase =
                     g_object_steal_data(G_OBJECT(controller), kPhaseKey)) {
        gtk_event_controller_set_propagation_phase(
            controller,
            static_cast<GtkPropagationPhase>(GPOINTER_TO_INT(phase) - 1));
      }
    }
    g_object_unref(controller);
  }
  g_object_unref(controllers);
}

// A drag the client refuses becomes this target's, which offers it no
// action: nothing can be dropped, and WebKit never sees it.
gboolean OnDropAccept(GtkDropTargetAsync* target,
                      GdkDrop* drop,
                      gpointer data) {
  BrowserImpl* browser = Browser(data);
  const bool refused = browser->IsOpen() &&
                       core::RefuseDrag(*browser, ContentsOffered(drop),
                                        Operations(gdk_drop_get_actions(drop)));
  if (refused)
    SetWebKitDropTargetsHeld(target, true);
  return refused;
}

GdkDragAction OnRefusedDragOver(GtkDropTargetAsync* target,
                                GdkDrop* drop,
                                double x,
                                double y,
                                gpointer data) {
  return static_cast<GdkDragAction>(0);
}

void OnRefusedDragLeave(GtkDropTargetAsync* target,
                        GdkDrop* drop,
                        gpointer data) {
  SetWebKitDropTargetsHeld(target, false);
}

gboolean OnRefusedDrop(GtkDropTargetAsync* target,
                       GdkDrop* drop,
                       double x,
                       double y,
                       gpointer data) {
  gdk_drop_finish(drop, static_cast<GdkDragAction>(0));
  SetWebKitDropTargetsHeld(target, false);
  return TRUE;
}

}  // namespace

GtkEventController* ConnectDesktopSignals(BrowserImpl* browser) {
  WebKitWebView* web_view = browser->web_view();
  g_signal_connect(web_view, "run-file-chooser", G_CALLBACK(OnRunFileChooser),
                   browser);
  g_signal_connect(web_view, "print", G_CALLBACK(OnPrint), browser);
  g_signal_connect(web_view, "permission-request",
                   G_CALLBACK(OnPermissionRequest), browser);
  g_signal_connect(web_view, "enter-fullscreen", G_CALLBACK(OnEnterFullscreen),
                   browser);
  g_signal_connect(web_view, "leave-fullscreen", G_CALLBACK(OnLeaveFullscreen),
                   browser);

  // Ahead of WebKit's own drop target, which sits on the same widget.
  GtkDropTargetAsync* drop_target = gtk_drop_target_async_new(
      nullptr, static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE |
                                          GDK_ACTION_LINK));
  GtkEventController* controller = GTK_EVENT_CONTROLLER(drop_target);
  gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
  g_signal_connect(drop_target, "accept", G_CALLBACK(OnDropAccept), browser);
  g_signal_connect(drop_target, "drag-enter", G_CALLBACK(OnRefusedDragOver),
                   browser);
  g_signal_connect(drop_target, "drag-motion", G_CALLBACK(OnRefusedDragOver),
                   browser);
  g_signal_connect(drop_target, "drag-leave", G_CALLBACK(OnRefusedDragLeave),
                   browser);
  g_signal_connect(drop_target, "drop", G_CALLBACK(OnRefusedDrop), browser);
  gtk_widget_add_controller(GTK_WIDGET(web_view), controller);
  return controller;
}

void LeaveFullscreen(BrowserImpl* browser) {
  if (WebKitWebView* web_view = browser->web_view()) {
    webkit_web_view_evaluate_javascript(web_view, "document.exitFullscreen()",
                                        -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
  }
}

}  // namespace wk
