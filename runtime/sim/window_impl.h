// A Views top-level window of the sim engine. The runtime keeps it alive
// from its creation until it is destroyed.

#ifndef TESSERA_RUNTIME_SIM_WINDOW_IMPL_H_
#define TESSERA_RUNTIME_SIM_WINDOW_IMPL_H_

#include <memory>
#include <string>
#include <vector>

#include "cef_sim_records.h"
#include "runtime/sim/live_objects.h"
#include "views/cef_window.h"

namespace sim {

class BrowserViewImpl;

class WindowImpl : public CefWindow, public Tracked<ObjectKind::kWindow> {
 public:
  WindowImpl(CefRefPtr<CefWindowDelegate> delegate,
             std::shared_ptr<WindowRecord> record);
  WindowImpl(const WindowImpl&) = delete;
  WindowImpl& operator=(const WindowImpl&) = delete;

  // CefView (UI thread):
  CefRefPtr<CefBrowserView> AsBrowserView() override;
  CefRefPtr<CefPanel> AsPanel() override;
  bool IsValid() override;
  bool IsAttached() override;
  CefRefPtr<CefViewDelegate> GetDelegate() override;
  CefRefPtr<CefWindow> GetWindow() override;
  CefRefPtr<CefView> GetParentView() override;
  CefRect GetBounds() override;
  CefSize GetPreferredSize() override;
  bool IsVisible() override;
  bool IsDrawn() override;
  bool HasFocus() override;
  void RequestFocus() override;

  // CefPanel:
  CefRefPtr<CefWindow> AsWindow() override;
  void AddChildView(CefRefPtr<CefView> view) override;
  void RemoveAllChildViews() override;
  size_t GetChildViewCount() override;
  CefRefPtr<CefView> GetChildViewAt(int index) override;

  // CefWindow:
  void Show() override;
  void Hide() override;
  void Close() override;
  bool IsClosed() override;
  void Activate() override;
  bool IsActive() override;
  void Maximize() override;
  void Minimize() override;
  void Restore() override;
  void SetFullscreen(bool fullscreen) override;
  bool IsMaximized() override;
  bool IsMinimized() override;
  bool IsFullscreen() override;
  void SetTitle(const CefString& title) override;
  CefString GetTitle() override;
  CefWindowHandle GetWindowHandle() override;
  cef_runtime_style_t GetRuntimeStyle() override;

  int id() const { return record_->id; }
  WindowRecord& record() { return *record_; }
  CefRefPtr<CefWindowDelegate> window_delegate() const { return delegate_; }

  // Asks the delegate the runtime's creation questions, in the runtime's
  // order, then OnWindowCreated.
  void Initialize();
  // A view in the window asked for the focus.
  void FocusView(BrowserViewImpl* view);
  // A close request, the user's or the runtime's: CanClose, then, if
  // allowed, the window closes with its browsers.
  void RequestClose();
  // Drops the delegate and the views when the runtime shuts down.
  void Detach();

 private:
  ~WindowImpl() override;

  // Records a call made on the window.
  void Called(const std::string& call);
  void Log(const std::string& event) const;
  void RemoveChildren();
  void Destroy();

  CefRefPtr<CefWindowDelegate> delegate_;
  const std::shared_ptr<WindowRecord> record_;
  std::vector<CefRefPtr<BrowserViewImpl>> children_;
  bool shown_once_ = false;
  bool active_ = false;

  IMPLEMENT_REFCOUNTING(WindowImpl);
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_WINDOW_IMPL_H_
