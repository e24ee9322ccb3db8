// A Views top-level window of the webkit engine, on a GtkWindow. The runtime
// keeps it alive from its creation until it is destroyed.

#ifndef TESSERA_RUNTIME_WEBKIT_WINDOW_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_WINDOW_IMPL_H_

#include <vector>

#include "runtime/webkit/top_level_window.h"
#include "views/cef_window.h"

namespace wk {

class BrowserViewImpl;

class WindowImpl : public CefWindow {
 public:
  explicit WindowImpl(CefRefPtr<CefWindowDelegate> delegate);
  WindowImpl(const WindowImpl&) = delete;
  WindowImpl& operator=(const WindowImpl&) = delete;

  // Destroys every window still open, without asking: the runtime is
  // shutting down.
  static void DestroyAll();

  // CefView:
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

  // Asks the delegate the runtime's creation questions, in the runtime's
  // order, then tells it OnWindowCreated.
  void Initialize();
  // A close request, the user's or the runtime's: CanClose, then, if
  // allowed, the window closes with its browsers.
  void RequestClose();
  // A key event that the page and the client left unhandled; true when the
  // delegate handled it.
  bool OnUnhandledKeyEvent(const CefKeyEvent& event);

  TopLevelWindow& top_level() { return top_level_; }

 private:
  ~WindowImpl() override;

  void Destroy();
  void RemoveChildren();

  CefRefPtr<CefWindowDelegate> delegate_;
  TopLevelWindow top_level_;
  GtkWidget* box_;
  std::vector<CefRefPtr<BrowserViewImpl>> children_;
  cef_runtime_style_t runtime_style_ = CEF_RUNTIME_STYLE_CHROME;
  cef_show_state_t initial_show_state_ = CEF_SHOW_STATE_NORMAL;
  bool shown_once_ = false;

  IMPLEMENT_REFCOUNTING(WindowImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_WINDOW_IMPL_H_
