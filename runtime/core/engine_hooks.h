// What the runtime's core asks of an engine: the few things only a back end
// can do. The core owns every order of calls into clients; an engine only
// performs the native steps it is told to and reports what the user and the
// page did.

#ifndef TESSERA_RUNTIME_CORE_ENGINE_HOOKS_H_
#define TESSERA_RUNTIME_CORE_ENGINE_HOOKS_H_

#if !defined(TESSERA_RUNTIME_INTERNAL)
#error \
    "Do not include this header directly: it is the runtime core's boundary with its engines, not part of the runtime interface."
#endif

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "include/cef_callback.h"
#include "include/cef_client.h"
#include "include/internal/cef_types.h"
#include "include/internal/cef_win.h"

namespace core {

class Browser;
class BrowserView;
class Window;
struct BrowserParams;

// What a Views window's delegate answered at creation.
struct WindowConfig {
  cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_CHROME;
  cef_show_state_t initial_show_state = CEF_SHOW_STATE_NORMAL;
  // The native part of the parent window, or null.
  class NativeWindow* parent = nullptr;
  CefRect bounds;
  bool frameless = false;
  bool can_resize = true;
  bool can_maximize = true;
  bool can_minimize = true;
};

// The native part of a Views browser view: the surface the page draws on.
class NativeView {
 public:
  virtual ~NativeView() = default;

  // Names the view in traces.
  virtual int id() const = 0;
  virtual CefRect GetBounds() = 0;
  virtual bool IsVisible() = 0;
  virtual bool IsDrawn() = 0;
  virtual bool HasFocus() = 0;
};

// The native part of a Views top-level window. The core calls these only
// while the window is not destroyed, and Destroy once.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  // Names the window in traces.
  virtual int id() const = 0;
  // A call the client made on the window, for engines that record them.
  virtual void Called(std::string_view call) {}

  // Once, after the creation questions and before OnWindowCreated.
  virtual void Configure(const WindowConfig& config) = 0;
  // `first_state` is the delegate's initial show state on the first Show
  // and CEF_SHOW_STATE_NORMAL afterwards.
  virtual void Show(cef_show_state_t first_state) = 0;
  virtual void Hide() = 0;
  virtual void Activate() = 0;
  virtual void Maximize() = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual void SetTitle(const CefString& title) = 0;

  virtual CefString GetTitle() = 0;
  virtual CefRect GetBounds() = 0;
  virtual bool IsVisible() = 0;
  virtual bool IsDrawn() = 0;
  virtual bool IsActive() = 0;
  virtual bool IsMaximized() = 0;
  virtual bool IsMinimized() = 0;
  virtual bool IsFullscreen() = 0;
  virtual CefWindowHandle GetHandle() = 0;

  // Puts the view's surface into the window, or takes it out.
  virtual void AddView(NativeView& view) = 0;
  virtual void RemoveView(NativeView& view) = 0;
  // Moves the keyboard focus to the view's surface.
  virtual void FocusView(NativeView& view) = 0;
  virtual void Destroy() = 0;
};

// The engine the core runs on; exactly one per runtime library.
class EngineHooks {
 public:
  // The engine linked into this library.
  static EngineHooks& Get();

  // The native steps of the browser process's life (core/process.h), each
  // called once per start, in this order.
  //
  // Starts the engine on the calling thread, which becomes the UI thread:
  // the exit code the start failed with, or nothing once it started.
  virtual std::optional<int> StartNative(const CefSettings& settings) = 0;
  // Runs the UI thread's loop until QuitNativeLoop.
  virtual void RunNativeLoop() = 0;
  // Any thread, loop running or not.
  virtual void QuitNativeLoop() = 0;
  // Shutdown, once nothing is open any more and while the runtime still
  // counts as initialised: the engine lets its threads and native objects
  // go.
  virtual void StopNative() = 0;
  // Shutdown, after the application was let go: what is left to the engine.
  virtual void EndNative() {}
  // Every browser still open, in the order of creation.
  virtual std::vector<CefRefPtr<Browser>> OpenBrowsers() = 0;

  virtual bool OnUiThread() = 0;
  // Runs `task` on the UI thread from its loop, never inside the caller.
  // Callable from any thread.
  virtual void PostUiTask(std::function<void()> task) = 0;
  // Runs `task` on the IO thread, after every task posted there before it.
  // Callable from any thread.
  virtual void PostIoTask(std::function<void()> task) = 0;
  // One step of the runtime, in words, for engines that keep a trace.
  virtual void Trace(std::string_view event) {}
  // The callback through which a client answers a held resource load;
  // `done` gets true for Continue, false for Cancel or a release unanswered.
  // Engines that count the objects they hand out make their own.
  virtual CefRefPtr<CefCallback> CreateCallback(
      std::function<void(bool proceed)> done);
  // A client used the runtime wrongly; the call did nothing.
  virtual void ReportMisuse(std::string_view what) = 0;

  // The native part of `window`, which hears of the window system's close
  // requests through Window::RequestClose.
  virtual std::unique_ptr<NativeWindow> CreateNativeWindow(Window& window) = 0;
  // The surface of a new browser view; a popup's view gets the page the
  // engine already opened for it (`popup_page`, engine-defined).
  virtual std::unique_ptr<NativeView> CreateNativeView(
      const CefBrowserSettings& settings,
      void* popup_page) = 0;
  // A browser of this engine, not started yet.
  virtual CefRefPtr<Browser> CreateBrowser(BrowserParams params) = 0;
  // A browser in a native top-level window of its own, started; `params`
  // already carry the window information's runtime style.
  virtual void CreateNativeBrowser(const CefWindowInfo& window_info,
                                   BrowserParams params,
                                   void* popup_page) = 0;

 protected:
  ~EngineHooks() = default;
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_ENGINE_HOOKS_H_
