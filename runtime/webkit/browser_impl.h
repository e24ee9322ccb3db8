// A browser of the webkit engine: a WebKitWebView with its page side
// (CefBrowser) and its window side (CefBrowserHost) in one object.
//
// Closing: the first close request asks the page (beforeunload) through
// webkit_web_view_try_close. When WebKit agrees ("close"), the life span
// handler's DoClose is asked; when it returns false, the runtime closes the
// browser's window (for a Views window through the delegate's CanClose),
// which destroys the browser: OnBrowserDestroyed, then OnBeforeClose.

#ifndef TESSERA_RUNTIME_WEBKIT_BROWSER_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_BROWSER_IMPL_H_

#include <atomic>
#include <memory>
#include <set>
#include <string>

#include <webkit/webkit.h>

#include "cef_browser.h"
#include "cef_client.h"
#include "runtime/webkit/browser_view_impl.h"
#include "runtime/webkit/native_browser_window.h"

namespace wk {

class FrameImpl;
class KeyboardHooks;
class TopLevelWindow;

class BrowserImpl : public CefBrowser, public CefBrowserHost {
 public:
  struct Params {
    CefRefPtr<CefClient> client;
    // Loaded once the browser has started; empty for none.
    std::string url;
    CefBrowserSettings settings;
    cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_CHROME;
    // The browser takes a reference of its own.
    WebKitWebView* web_view = nullptr;
    // The view that hosts the browser, or else the native window it has.
    CefRefPtr<BrowserViewImpl> view;
    std::unique_ptr<NativeBrowserWindow> native_window;
    bool is_popup = false;
  };

  explicit BrowserImpl(Params params);
  BrowserImpl(const BrowserImpl&) = delete;
  BrowserImpl& operator=(const BrowserImpl&) = delete;

  // CefBrowser:
  bool IsValid() override;
  CefRefPtr<CefBrowserHost> GetHost() override;
  bool IsLoading() override;
  void Reload() override;
  void StopLoad() override;
  int GetIdentifier() override;
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override;
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;

  // CefBrowserHost:
  CefRefPtr<CefBrowser> GetBrowser() override;
  void CloseBrowser(bool force_close) override;
  bool TryCloseBrowser() override;
  void SetFocus(bool focus) override;
  CefWindowHandle GetWindowHandle() override;
  CefWindowHandle GetOpenerWindowHandle() override;
  bool HasView() override;
  CefRefPtr<CefClient> GetClient() override;
  CefRefPtr<CefRequestContext> GetRequestContext() override;
  cef_runtime_style_t GetRuntimeStyle() override;

  // The runtime's side, UI thread only.

  // OnAfterCreated, OnBrowserCreated for a view, focus for a view that has
  // it, then the first load.
  void Start();
  // The browser's window is going away with it.
  void Destroy();
  bool IsOpen() const { return close_state_ != CloseState::kClosed; }
  // Focus moved into the web view; with `grab` the engine moves it there.
  // The client hears of it once per gain.
  void GiveFocus(bool grab);
  void OnFocusLeft() { focused_ = false; }
  // A close request of the browser's native window.
  void OnNativeCloseRequest();

  // Null once the browser has closed.
  WebKitWebView* web_view() const { return web_view_; }
  BrowserViewImpl* view() const { return view_.get(); }
  FrameImpl* main_frame() const { return main_frame_.get(); }
  TopLevelWindow* top_level() const;
  const CefBrowserSettings& settings() const { return settings_; }
  // Any thread: fixed for the browser's life.
  CefRefPtr<CefClient> client() const { return client_; }

  // Frame documents whose response the policy decision already reported;
  // their resource must not report it again.
  std::multiset<std::string>& reported_documents() {
    return reported_documents_;
  }

  // The client's handlers; null when it has none.
  CefRefPtr<CefContextMenuHandler> ContextMenuHandler();
  CefRefPtr<CefDisplayHandler> DisplayHandler();
  CefRefPtr<CefFocusHandler> FocusHandler();
  CefRefPtr<CefKeyboardHandler> KeyboardHandler();
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler();
  CefRefPtr<CefLoadHandler> LoadHandler();

 private:
  enum class CloseState { kOpen, kClosePending, kCloseAllowed, kClosed };

  ~BrowserImpl() override;

  void StartClose(bool force);
  // The posted half of a close, once the page agreed: DoClose, then the
  // runtime's own closing of the window unless the client took that on.
  void AskDoClose();
  void ConnectSignals();
  void Detach();

  static void OnClose(WebKitWebView* web_view, gpointer self);
  static void OnFocusEnter(GtkEventControllerFocus* controller, gpointer self);
  static void OnFocusLeave(GtkEventControllerFocus* controller, gpointer self);

  const int id_;
  const CefRefPtr<CefClient> client_;
  const CefBrowserSettings settings_;
  const cef_runtime_style_t runtime_style_;
  const bool is_popup_;
  std::string initial_url_;
  WebKitWebView* web_view_;
  CefRefPtr<BrowserViewImpl> view_;
  std::unique_ptr<NativeBrowserWindow> native_window_;
  CefRefPtr<FrameImpl> main_frame_;
  std::unique_ptr<KeyboardHooks> keyboard_hooks_;
  GtkEventController* focus_controller_ = nullptr;
  CloseState close_state_ = CloseState::kOpen;
  bool focused_ = false;
  std::multiset<std::string> reported_documents_;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_BROWSER_IMPL_H_
