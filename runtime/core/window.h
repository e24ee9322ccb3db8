// A Views top-level window: the order in which the runtime asks and tells
// its delegate, whatever draws it. The runtime keeps it alive from its
// creation until it is destroyed.
//
// Creation asks GetWindowRuntimeStyle, GetInitialShowState,
// GetParentWindow, GetInitialBounds, IsFrameless, CanResize, CanMaximize,
// CanMinimize, then GetPreferredSize when the initial bounds are empty, and
// tells OnWindowCreated. Adding a browser view tells the view's delegate
// OnParentViewChanged and OnWindowChanged, then the window's delegate
// OnChildViewChanged. A close request asks CanClose; once allowed the window
// tells OnWindowClosing, destroys its browsers, removes its views (the
// adding notifications reversed) and tells OnWindowDestroyed.

#ifndef TESSERA_RUNTIME_CORE_WINDOW_H_
#define TESSERA_RUNTIME_CORE_WINDOW_H_

#include <memory>
#include <string>
#include <vector>

#include "include/views/cef_window.h"
#include "runtime/core/engine_hooks.h"

namespace core {

class Window : public CefWindow {
 public:
  // A window with its delegate's answers, told OnWindowCreated; null when
  // views cannot be made now.
  static CefRefPtr<Window> Create(CefRefPtr<CefWindowDelegate> delegate);

  // Destroys every window still open, without asking: the runtime is
  // shutting down.
  static void DestroyAll();
  // Forgets every window without a callback: the test engine's shutdown
  // after its loop has stopped.
  static void DetachAll();

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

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

  // A close request, the user's or the runtime's: CanClose, then, if
  // allowed, the window closes with its browsers.
  void RequestClose();
  // The window system changed the window's state on its own (the user, the
  // window manager or another program): puts back what the delegate's
  // creation answers forbid.
  void OnNativeStateChanged();
  // A view in the window asked for the keyboard focus.
  void FocusView(BrowserView* view);
  // A key event that the page and the client left unhandled; true when the
  // delegate handled it.
  bool OnUnhandledKeyEvent(const CefKeyEvent& event);

  NativeWindow& native() { return *native_; }
  int id() const { return native_->id(); }

 private:
  explicit Window(CefRefPtr<CefWindowDelegate> delegate);
  ~Window() override;

  void Initialize();
  void Destroy();
  void RemoveChildren();
  void Called(std::string_view call);
  void Trace(const std::string& event) const;

  CefRefPtr<CefWindowDelegate> delegate_;
  std::unique_ptr<NativeWindow> native_;
  std::vector<CefRefPtr<BrowserView>> children_;
  cef_runtime_style_t runtime_style_ = CEF_RUNTIME_STYLE_CHROME;
  cef_show_state_t initial_show_state_ = CEF_SHOW_STATE_NORMAL;
  // The state the client last gave the window; the runtime keeps it where
  // the delegate said the window manager may not change it.
  cef_show_state_t client_state_ = CEF_SHOW_STATE_NORMAL;
  bool can_maximize_ = true;
  bool can_minimize_ = true;
  bool shown_once_ = false;
  bool closing_ = false;
  bool destroyed_ = false;

  IMPLEMENT_REFCOUNTING(Window);
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_WINDOW_H_
