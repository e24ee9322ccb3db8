// A GTK top-level window that the runtime owns: the window behind a Views
// window or behind a browser's native window. Its HWND stands for the
// GtkWindow, so that the platform calls can find it.

#ifndef TESSERA_RUNTIME_WEBKIT_TOP_LEVEL_WINDOW_H_
#define TESSERA_RUNTIME_WEBKIT_TOP_LEVEL_WINDOW_H_

#include <functional>
#include <string>
#include <utility>

#include <gtk/gtk.h>

#include "include/internal/cef_win_calls.h"

namespace wk {

class TopLevelWindow {
 public:
  TopLevelWindow();
  ~TopLevelWindow();
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;

  // The live window that `handle` stands for, or null.
  static TopLevelWindow* FromHandle(HWND handle);

  // Runs for every close request of the window system (the close button,
  // a window manager's close), also one GTK drops while a modal dialog is
  // on show; the window stays until Destroy.
  void set_on_close_request(std::function<void()> on_close_request) {
    on_close_request_ = std::move(on_close_request);
  }
  void RequestClose();

  // Runs whenever the window system changes the window's state (maximised,
  // minimised, fullscreen), whoever asked for it.
  void set_on_state_change(std::function<void()> on_state_change) {
    on_state_change_ = std::move(on_state_change);
  }

  GtkWindow* gtk_window() const { return window_; }
  HWND handle() const;
  bool destroyed() const { return window_ == nullptr; }

  // X11 cannot keep a window out of captures; the affinity is recorded as
  // the X window property _TESSERA_DISPLAY_AFFINITY for whoever checks.
  // False for an affinity Windows does not know.
  bool SetDisplayAffinity(DWORD affinity);
  // A window manager's shading rolls the window up to its title bar: the
  // page is out of sight, as minimised, though GTK has no state for it. X11
  // only; false elsewhere.
  bool IsShaded() const;
  void Unshade();
  void SetTitle(const std::string& title);
  std::string GetTitle() const;
  void Destroy();

 private:
  static void OnRealize(GtkWidget* widget, gpointer self);
  static gboolean OnCloseRequest(GtkWindow* window, gpointer self);
  static void OnSurfaceState(GObject* surface, GParamSpec*, gpointer self);
  static gboolean OnXEvent(GdkDisplay* display, gpointer xevent, gpointer self);

  void ApplyDisplayAffinity();

  GtkWindow* window_;
  std::function<void()> on_close_request_;
  std::function<void()> on_state_change_;
  // The window's surface once realised, whose state changes are watched.
  GdkSurface* surface_ = nullptr;
  // The property value, empty until an affinity was set.
  std::string affinity_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_TOP_LEVEL_WINDOW_H_
