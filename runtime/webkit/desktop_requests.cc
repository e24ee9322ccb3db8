/*
 * Signals from the web view are offered to the runtime core, and each handler's return value tells
 * WebKit whether the request was taken. For file choosers, printing and permissions the request
 * object gets an extra reference that belongs to an answer callback, so the answer can come after
 * the handler has returned. If the core declines, the handler drops that reference itself.
 * Fullscreen has no such callback: the browser decides at once, and a refusal is carried out by a
 * script run in the page.
 */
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
  // Null before anything has been loaded; the origin is then empty.
  const char* uri = webkit_web_view_get_uri(web_view);
  if (!uri)
    return std::string();
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(uri);
  gchar* text = webkit_security_origin_to_string(origin);
  // Copied before the two releases below, since the text is the caller's to free and the origin is
  // counted.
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
  // Null when the page set no filter, which leaves accept_filters empty; otherwise the array ends
  // with a null entry.
  if (const gchar* const* types =
          webkit_file_chooser_request_get_mime_types(request)) {
    for (; *types; ++types)
      chooser.accept_filters.emplace_back(*types);
  }
  g_object_ref(request);
  // The lambda holds a bare pointer, so destroying it releases nothing: the reference taken above
  // goes either here, when the answer runs, or below, when the offer is declined, and must not go
  // twice.
  auto answer = [request](std::optional<std::vector<std::string>> paths) {
    if (paths) {
      // The array borrows its strings from `paths`, which outlives the call, and must end in null:
      // two paths make three entries. An empty list is still a selection; only an absent one
      // cancels.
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
  // TRUE stops the signal, so a browser that is no longer open prints nothing, whereas its file
  // choosers and permission requests go on to WebKit's handling.
  if (!browser->IsOpen())
    return TRUE;
  g_object_ref(operation);
  auto answer = [operation](bool print) {
    // A refusal needs no call to WebKit: the operation is simply never started, and its reference
    // is dropped.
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
  // Tested first because audio has a different bit beside a screen: screen with audio gives the
  // two DESKTOP bits, while camera with microphone gives the two DEVICE bits.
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
  // This is zero, so the test in OnPermissionRequest fails and nothing is offered.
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
  // Stays false both when the core declines and when the kind has no prompt; either way the
  // reference is dropped at the end and WebKit handles the request.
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
          // Only an explicit accept allows; a dismissed or ignored prompt is denied like a refused
          // one.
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
  // FALSE lets WebKit go on and make the window fullscreen.
  if (browser->OnPageFullscreenChange(true))
    return FALSE;
  // TRUE keeps the window as it is; WebKit still lets the element fill the
  // view, so the page is taken out of fullscreen again at once.
  CefRefPtr<BrowserImpl> keep(browser);
  // The task's copy of `keep` holds the browser until it runs. The web view may be gone by then,
  // which LeaveFullscreen checks.
  PostUiTask([keep] { LeaveFullscreen(keep.get()); });
  return TRUE;
}

gboolean OnLeaveFullscreen(WebKitWebView* web_view, gpointer data) {
  // The result is not used, as leaving cannot be refused.
  Browser(data)->OnPageFullscreenChange(false);
  return FALSE;
}

}  // namespace

void ConnectDesktopSignals(BrowserImpl* browser) {
  // The connections take no reference to `browser`, so they must be cut before it is destroyed, or
  // a late signal would reach freed memory.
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
}

void LeaveFullscreen(BrowserImpl* browser) {
  if (WebKitWebView* web_view = browser->web_view()) {
    // The length -1 means that the script ends in a null. With no callback, a failure goes
    // unreported, such as when the page has already left fullscreen.
    webkit_web_view_evaluate_javascript(web_view, "document.exitFullscreen()",
                                        -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
  }
}

}  // namespace wk
