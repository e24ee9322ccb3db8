// The sim engine's native side of Views windows and browser views: window
// records that a test reads, and the calls made on them.

#ifndef TESSERA_RUNTIME_SIM_VIEWS_NATIVE_H_
#define TESSERA_RUNTIME_SIM_VIEWS_NATIVE_H_

#include <memory>

#include "cef_sim_records.h"
#include "runtime/core/engine_hooks.h"
#include "runtime/sim/live_objects.h"

namespace sim {

// Ties the core's native view and window interfaces to plain records. The window holds a share of
// its WindowRecord and answers from it, while a view holds its own id, its browser's id and a
// plain pointer to the window. AddView sets that pointer and RemoveView clears it. A view must be
// removed before its window is freed, since its bounds, drawn and focus answers read through the
// pointer.
class SimNativeWindow;

class SimNativeView : public core::NativeView,
                      public Tracked<ObjectKind::kBrowserView> {
 public:
  SimNativeView();

  int id() const override { return id_; }
  CefRect GetBounds() override;
  // True even for a view in no window; only IsDrawn depends on the window being shown.
  bool IsVisible() override { return true; }
  bool IsDrawn() override;
  bool HasFocus() override;

  // The window the view is in, or null.
  void set_window(SimNativeWindow* window) { window_ = window; }
  // The browser shown in the view, once there is one.
  void set_browser_id(int browser_id) { browser_id_ = browser_id; }
  int browser_id() const { return browser_id_; }

 private:
  const int id_;
  SimNativeWindow* window_ = nullptr;
  // Stays 0 until set_browser_id is called.
  int browser_id_ = 0;
};

class SimNativeWindow : public core::NativeWindow,
                        public Tracked<ObjectKind::kWindow> {
 public:
  explicit SimNativeWindow(core::Window& window);
  ~SimNativeWindow() override;

  int id() const override { return record_->id; }
  void Called(std::string_view call) override;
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
  CefRect GetBounds() override { return record_->bounds; }
  bool IsVisible() override { return record_->shown; }
  // A minimized window still counts as visible, but not as drawn.
  bool IsDrawn() override { return record_->shown && !record_->minimized; }
  bool IsActive() override { return active_; }
  bool IsMaximized() override { return record_->maximized; }
  bool IsMinimized() override { return record_->minimized; }
  bool IsFullscreen() override { return record_->fullscreen; }
  CefWindowHandle GetHandle() override { return record_->handle; }
  void AddView(core::NativeView& view) override;
  void RemoveView(core::NativeView& view) override;
  void FocusView(core::NativeView& view) override;
  void Destroy() override;

  WindowRecord& record() { return *record_; }

 private:
  // Fixed for the window's life, so the getters above read it without a check, after Destroy too.
  const std::shared_ptr<WindowRecord> record_;
  // Show sets it unless the window is minimized, Activate sets it to whether the window is shown,
  // and Hide, Minimize and Destroy clear it.
  bool active_ = false;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_VIEWS_NATIVE_H_
