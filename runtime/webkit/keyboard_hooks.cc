/*
 * Offers each key event of the window to the core's key protocol twice, around the page's own
 * handling. The capture handler remembers the event, then asks the protocol and, for a paste key,
 * the clipboard check; TRUE from either stops the event there. When WebKit sends an unhandled
 * event round again, the capture handler recognises it by its address and lets it through to the
 * bubble handler. Both handlers ignore events while the focus is on a widget outside the web view.
 */
#include "runtime/webkit/keyboard_hooks.h"

#include <algorithm>

#include "runtime/core/desktop_channels.h"
#include "runtime/core/keys.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/key_codes.h"
#include "runtime/webkit/key_event.h"
#include "runtime/webkit/paste_keys.h"

namespace wk {

namespace {

// Enough for a burst of presses and releases whose re-dispatch is pending.
constexpr size_t kRememberedEvents = 16;

bool IsKeyEvent(GdkEvent* event) {
  const GdkEventType type = gdk_event_get_event_type(event);
  return type == GDK_KEY_PRESS || type == GDK_KEY_RELEASE;
}

// Gathers both readings of the key. With Shift+1 on a US layout keyval is the exclamation mark and
// unmodified_keyval is 1, from which the virtual-key code is then taken.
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
    // With no translation the produced value has to serve for both.
    unmodified = key.keyval;
  }
  // On a Russian second layout the A key gives a Cyrillic letter without a code, so layout 0 is
  // asked and its a gives VKEY_A. If that has no code either, the first answer stays.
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

// Carries the GDK event along with the built one, without taking a reference here.
core::NativeKey NativeKeyOf(GdkEvent* event) {
  return {BuildKeyEvent(IsPress(event) ? KEYEVENT_RAWKEYDOWN : KEYEVENT_KEYUP,
                        KeyDataOf(event)),
          event};
}

GtkEventController* NewController(GtkPropagationPhase phase,
                                  GCallback handler,
                                  gpointer self) {
  // The legacy controller passes on every kind of event, hence the IsKeyEvent test in both
  // handlers.
  GtkEventController* controller = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(controller, phase);
  g_signal_connect(controller, "event", handler, self);
  return controller;
}

}  // namespace

KeyboardHooks::KeyboardHooks(BrowserImpl* browser)
    : browser_(browser),
      capture_(
          NewController(GTK_PHASE_CAPTURE, G_CALLBACK(OnCaptureEvent), this)),
      bubble_(NewController(GTK_PHASE_BUBBLE, G_CALLBACK(OnBubbleEvent), this)),
      follower_(GTK_WIDGET(browser->web_view()), {capture_, bubble_}) {}

// Gives back the references Remember still holds and the one each controller was created with.
KeyboardHooks::~KeyboardHooks() {
  for (GdkEvent* event : seen_)
    gdk_event_unref(event);
  g_object_unref(capture_);
  g_object_unref(bubble_);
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
  // Comes before the protocol is asked, so the event is on record by the time it can come round
  // again.
  hooks->Remember(event);
  // The order matters: a key the client consumed never gets as far as the clipboard check.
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
  GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(follower_.window()));
  // A window with no focused widget counts as the browser's. A focused text field beside the web
  // view does not, and its keys pass untouched.
  return !focus || focus == GTK_WIDGET(web_view) ||
         gtk_widget_is_ancestor(focus, GTK_WIDGET(web_view));
}

bool KeyboardHooks::BeforePage(GdkEvent* event) {
  // An empty result means the key was consumed.
  return core::KeyBeforePage(*browser_, NativeKeyOf(event)).empty();
}

bool KeyboardHooks::PasteRefused(GdkEvent* event) {
  // WebKit pastes from the key binding alone, before the page has seen
  // the key: the key is the last point before the clipboard is read.
  return IsPress(event) && IsPasteKey(event) &&
         core::RefuseClipboardRead(*browser_, CEF_CLIPBOARD_COPY_PASTE);
}

bool KeyboardHooks::AfterPage(GdkEvent* event) {
  return core::KeyAfterPage(*browser_, NativeKeyOf(event));
}

bool KeyboardHooks::SeenBefore(GdkEvent* event) const {
  // Compares addresses, not contents: a repeated press of the same key is a new event.
  return std::find(seen_.begin(), seen_.end(), event) != seen_.end();
}

void KeyboardHooks::Remember(GdkEvent* event) {
  seen_.push_back(gdk_event_ref(event));
  // The 17th event pushes out the oldest. One that came round again after that would be taken for
  // a new key.
  if (seen_.size() > kRememberedEvents) {
    gdk_event_unref(seen_.front());
    seen_.pop_front();
  }
}

}  // namespace wk
