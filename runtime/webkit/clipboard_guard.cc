#include "runtime/webkit/clipboard_guard.h"

#include <webkit/webkit.h>

#include "runtime/core/desktop_channels.h"
#include "runtime/webkit/browser_impl.h"

namespace wk {

namespace {

constexpr guint kMiddleButton = 2;

// What a refused write leaves on the clipboard: nothing in any format.
GdkContentProvider* NoContent() {
  static GdkContentProvider* const nothing =
      gdk_content_provider_new_union(nullptr, 0);
  return nothing;
}

}  // namespace

ClipboardGuard::ClipboardGuard(BrowserImpl* browser)
    : browser_(browser),
      copy_paste_(gdk_display_get_clipboard(gdk_display_get_default())),
      selection_(gdk_display_get_primary_clipboard(gdk_display_get_default())),
      web_view_(GTK_WIDGET(g_object_ref(browser->web_view()))),
      middle_button_(gtk_event_controller_legacy_new()) {
  g_signal_connect(copy_paste_, "changed", G_CALLBACK(OnClipboardChanged),
                   this);
  g_signal_connect(selection_, "changed", G_CALLBACK(OnClipboardChanged), this);
  // Ahead of WebKit's own handling of the web view's buttons.
  gtk_event_controller_set_propagation_phase(middle_button_, GTK_PHASE_CAPTURE);
  g_signal_connect(middle_button_, "event", G_CALLBACK(OnWebViewEvent), this);
  gtk_widget_add_controller(web_view_, middle_button_);
}

ClipboardGuard::~ClipboardGuard() {
  g_signal_handlers_disconnect_by_data(copy_paste_, this);
  g_signal_handlers_disconnect_by_data(selection_, this);
  gtk_widget_remove_controller(web_view_, middle_button_);
  g_object_unref(web_view_);
}

// static
void ClipboardGuard::OnClipboardChanged(GdkClipboard* clipboard,
                                        gpointer self) {
  // WebKit is the one writer in this process, and GTK has made its write
  // ours already: nothing has been served to another program yet, as that
  // takes a request this thread has not read. The write is replaced by
  // nothing rather than given up: the process stays the owner, as WebKit
  // believes, which otherwise takes the loss of the primary selection for
  // the user's selecting elsewhere and collapses the page's selection.
  GdkContentProvider* content = gdk_clipboard_get_content(clipboard);
  if (!gdk_clipboard_is_local(clipboard) || !content ||
      content == NoContent()) {
    return;
  }
  auto* guard = static_cast<ClipboardGuard*>(self);
  const cef_clipboard_type_t type = clipboard == guard->selection_
                                        ? CEF_CLIPBOARD_SELECTION
                                        : CEF_CLIPBOARD_COPY_PASTE;
  if (core::RefuseClipboardWrite(*guard->browser_, type))
    gdk_clipboard_set_content(clipboard, NoContent());
}

// static
gboolean ClipboardGuard::OnWebViewEvent(GtkEventControllerLegacy* controller,
                                        GdkEvent* event,
                                        gpointer self) {
  const GdkEventType type = gdk_event_get_event_type(event);
  if ((type != GDK_BUTTON_PRESS && type != GDK_BUTTON_RELEASE) ||
      gdk_button_event_get_button(event) != kMiddleButton) {
    return FALSE;
  }
  // WebKit pastes the selection on the middle button's click over the page,
  // which it tells from the press and the release: the client is asked at
  // the press, and a refused click reaches WebKit with neither.
  auto* guard = static_cast<ClipboardGuard*>(self);
  if (type == GDK_BUTTON_PRESS) {
    guard->middle_button_refused_ =
        core::RefuseClipboardRead(*guard->browser_, CEF_CLIPBOARD_SELECTION);
    return guard->middle_button_refused_;
  }
  const bool refused = guard->middle_button_refused_;
  guard->middle_button_refused_ = false;
  return refused;
}

}  // namespace wk
