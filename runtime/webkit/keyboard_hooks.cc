#include "runtime/webkit/keyboard_hooks.h"

#include <algorithm>

#include "runtime/core/desktop_channels.h"
#include "runtime/core/window.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/key_codes.h"
#include "runtime/webkit/key_event.h"
#include "runtime/webkit/paste_keys.h"
#include "runtime/webkit/top_level_window.h"

namespace wk {

namespace {

// Enough for a burst of presses and releases whose re-dispatch is pending.
constexpr size_t kRememberedEvents = 16;

bool IsKeyEvent(GdkEvent* event) {
  const GdkEventType type = gdk_event_get_event_type(event);
  return type == GDK_KEY_PRESS || type == GDK_KEY_RELEASE;
}

KeyData KeyDataOf(GdkEvent* event) {
  KeyData key;
  key.keyval = gdk_key_event_get_keyval(event);
  key.hardware_keycode = gdk_key_event_get_keycode(event);
  key.state = gdk_event_get_modifier_state(event);
  // The same key without modifiers, so that Shift keeps the key's code; a
  // layout without Latin letters falls back to the first layout.
  GdkDisplay* display = gdk_event_get_display(event);
  guint layout = gdk_key_event_get_layout(event);
  guint unmodified = 0;
  if (!gdk_display_translate_key(display, key.hardware_keycode,
                                 GdkModifierType(0), layout, &unmodified,
                                 nullptr, nullptr, nullptr)) {
    unmodified = key.keyval;
  }
  if (WindowsKeyCodeFromKeyval(unmodified) == 0 && layout != 0) {
    guint first_layout = 0;
    if (gdk_display_translate_key(display, key.hardware_keycode,
                                  GdkModifierType(0), 0, &first_layout, nullptr,
                                  nullptr, nullptr) &&
        WindowsKeyCodeFromKeyval(first_layout) != 0) {
      unmodified = first_layout;
    }
  }
  key.unmodified_keyval = unmodified;
  return key;
}

bool IsPress(GdkEvent* event) {
  return gdk_event_get_event_type(event) == GDK_KEY_PRESS;
}

GtkEventController* AddController(GtkWidget* window,
                                  GtkPropagationPhase phase,
                                  GCallback handler,
                                  gpointer self) {
  GtkEventController* controller = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(controller, phase);
  g_signal_connect(controller, "event", handler, self);
  gtk_widget_add_controller(window, controller);
  return controller;
}

}  // namespace

KeyboardHooks::KeyboardHooks(BrowserImpl* browser, TopLevelWindow* window)
    : browser_(browser),
      window_(GTK_WIDGET(g_object_ref(window->gtk_window()))),
      capture_(AddController(window_,
                             GTK_PHASE_CAPTURE,
                             G_CALLBACK(OnCaptureEvent),
                             this)),
      bubble_(AddController(window_,
                            GTK_PHASE_BUBBLE,
                            G_CALLBACK(OnBubbleEvent),
                            this)) {}

KeyboardHooks::~KeyboardHooks() {
  gtk_widget_remove_controller(window_, capture_);
  gtk_widget_remove_controller(window_, bubble_);
  for (GdkEvent* event : seen_)
    gdk_event_unref(event);
  g_object_unref(window_);
}

// static
gboolean KeyboardHooks::OnCaptureEvent(GtkEventControllerLegacy* controller,
                                       GdkEvent* event,
                                       gpointer self) {
  auto* hooks = static_cast<KeyboardHooks*>(self);
  if (!IsKeyEvent(event) || !hooks->IsForBrowser())
    return FALSE;
  // WebKit's re-dispatch of a key the page left unhandled.
  if (hooks->SeenBefore(event))
    return FALSE;
  hooks->Remember(event);
  return hooks->BeforePage(event) || hooks->PasteRefused(event);
}

// static
gboolean KeyboardHooks::OnBubbleEvent(GtkEventControllerLegacy* controller,
                                      GdkEvent* event,
                                      gpointer self) {
  auto* hooks = static_cast<KeyboardHooks*>(self);
  if (!IsKeyEvent(event) || !hooks->IsForBrowser())
    return FALSE;
  return hooks->AfterPage(event);
}

bool KeyboardHooks::IsForBrowser() const {
  WebKitWebView* web_view = browser_->web_view();
  if (!web_view)
    return false;
  GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(window_));
  return !focus || focus == GTK_WIDGET(web_view) ||
         gtk_widget_is_ancestor(focus, GTK_WIDGET(web_view));
}

bool KeyboardHooks::BeforePage(GdkEvent* event) {
  CefRefPtr<CefKeyboardHandler> handler = browser_->KeyboardHandler();
  if (!handler)
    return false;
  CefRefPtr<BrowserImpl> browser(browser_);
  const KeyData key = KeyDataOf(event);
  bool is_keyboard_shortcut = false;
  if (!IsPress(event)) {
    return handler->OnPreKeyEvent(browser, BuildKeyEvent(KEYEVENT_KEYUP, key),
                                  event, &is_keyboard_shortcut);
  }
  const CefKeyEvent key_down = BuildKeyEvent(KEYEVENT_RAWKEYDOWN, key);
  if (handler->OnPreKeyEvent(browser, key_down, event, &is_keyboard_shortcut))
    return true;
  // GTK delivers a key and its character as one event: consuming the
  // character consumes the key.
  return key_down.character != 0 &&
         handler->OnPreKeyEvent(browser, BuildKeyEvent(KEYEVENT_CHAR, key),
                                event, &is_keyboard_shortcut);
}

bool KeyboardHooks::PasteRefused(GdkEvent* event) {
  // WebKit pastes from the key binding alone, before the page has seen
  // the key: the key is the last point before the clipboard is read.
  return IsPress(event) && IsPasteKey(event) &&
         core::RefuseClipboardRead(*browser_, CEF_CLIPBOARD_COPY_PASTE);
}

bool KeyboardHooks::AfterPage(GdkEvent* event) {
  CefRefPtr<BrowserImpl> browser(browser_);
  const CefKeyEvent key_event = BuildKeyEvent(
      IsPress(event) ? KEYEVENT_RAWKEYDOWN : KEYEVENT_KEYUP, KeyDataOf(event));
  CefRefPtr<CefKeyboardHandler> handler = browser->KeyboardHandler();
  if (handler && handler->OnKeyEvent(browser, key_event, event))
    return true;
  core::Window* window = browser->view() ? browser->view()->window() : nullptr;
  return window && window->OnUnhandledKeyEvent(key_event);
}

bool KeyboardHooks::SeenBefore(GdkEvent* event) const {
  return std::find(seen_.begin(), seen_.end(), event) != seen_.end();
}

void KeyboardHooks::Remember(GdkEvent* event) {
  seen_.push_back(gdk_event_ref(event));
  if (seen_.size() > kRememberedEvents) {
    gdk_event_unref(seen_.front());
    seen_.pop_front();
  }
}

}  // namespace wk
