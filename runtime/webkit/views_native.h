// The webkit engine's native side of Views windows and browser views: a
// GtkWindow holding a vertical box of WebKitWebViews.

#ifndef TESSERA_RUNTIME_WEBKIT_VIEWS_NATIVE_H_
#define TESSERA_RUNTIME_WEBKIT_VIEWS_NATIVE_H_

#include <webkit/webkit.h>

#include "runtime/core/engine_hooks.h"
#include "runtime/webkit/top_level_window.h"

namespace wk {

// Holds one reference to a web view for its whole life. A window's box that contains the widget
// holds another, so the view object and the window may go in either order.
class WkNativeView : public core::NativeView {
 public:
  // Takes a reference to `web_view`.
  explicit WkNativeView(WebKitWebView* web_view);
  ~WkNativeView() override;
  WkNativeView(const WkNativeView&) = delete;
  WkNativeView& operator=(const WkNativeView&) = delete;

  // GTK widgets have no ids; traces are not kept.
  int id() const override { return 0; }
  CefRect GetBounds() override;
  bool IsVisible() override;
  bool IsDrawn() override;
  bool HasFocus() override;

  WebKitWebView* web_view() const { return web_view_; }
  GtkWidget* widget() const { return GTK_WIDGET(web_view_); }

 private:
  // Owned and never reassigned, so what web_view() and widget() return stays valid as long as this
  // object lives.
  WebKitWebView* web_view_;
};

// Owns its GtkWindow through top_level_, whose destructor destroys it if Destroy was not called
// before. The constructor only builds the window and its empty box; nothing is on screen until
// Show or Activate.
class WkNativeWindow : public core::NativeWindow {
 public:
  explicit WkNativeWindow(core::Window& window);
  WkNativeWindow(const WkNativeWindow&) = delete;
  WkNativeWindow& operator=(const WkNativeWindow&) = delete;

  // The same for all windows, so it cannot tell two of them apart.
  int id() const override { return 0; }
  void Configure(const core::WindowConfig& config) override;
  void Show(cef_show_state_t first_state) override;
  void Hide() override;
  void Activate() override;
  void Maximize() override;
  void Minimize() override;
  void Restore() override;
  void SetFullscreen(bool fullscreen) override;
  void SetTitle(const CefString& title) override;
  CefString GetTitle() override;
  CefRect GetBounds() override;
  bool IsVisible() override;
  bool IsDrawn() override;
  bool IsActive() override;
  bool IsMaximized() override;
  bool IsMinimized() override;
  bool IsFullscreen() override;
  CefWindowHandle GetHandle() override;
  void AddView(core::NativeView& view) override;
  void RemoveView(core::NativeView& view) override;
  void FocusView(core::NativeView& view) override;
  void Destroy() override;

  TopLevelWindow& top_level() { return top_level_; }

 private:
  TopLevelWindow top_level_;
  // Owned by the GtkWindow as its child, without a reference of its own here, so it is usable only
  // until Destroy.
  GtkWidget* box_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_VIEWS_NATIVE_H_
