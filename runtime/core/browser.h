// A browser's life as the runtime runs it, whatever shows the page: its
// start, focus, close protocol and destruction. An engine derives its
// browser from this and adds the page (frames, loading) and the native
// steps.
//
// Start: OnAfterCreated, the view delegate's OnBrowserCreated, the focus for
// a view that has it, then the first load.
//
// Closing: the first close request asks the page (beforeunload) unless it
// is forced; a forced request also ends a close that waits on the page.
// Once the page agreed, a posted task asks the life span handler's DoClose;
// when that returns false, the runtime closes the browser's window itself
// (a Views window through its delegate's CanClose), which destroys the
// browser: the view delegate's OnBrowserDestroyed, then OnBeforeClose. The
// browser stays valid until OnBeforeClose has returned. The page's dialogs
// on show (a file chooser, a print dialog) are dismissed as the close
// starts and once the page agreed, and the page opens no new one after
// that: a dialog waiting for the user would hold the page's answer, and
// an engine that runs its dialogs in a loop of their own, the close.

#ifndef TESSERA_RUNTIME_CORE_BROWSER_H_
#define TESSERA_RUNTIME_CORE_BROWSER_H_

#include <atomic>
#include <string>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "runtime/core/browser_view.h"
#include "runtime/core/engine_hooks.h"
#include "runtime/core/navigation.h"

namespace core {

struct BrowserParams {
  // Chosen by the engine; names the browser in traces.
  int id = 0;
  CefRefPtr<CefClient> client;
  // Loaded once the browser has started; empty for none.
  std::string url;
  CefBrowserSettings settings;
  // As asked; the default style resolves to Chrome.
  cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_DEFAULT;
  // The view that hosts the browser; null for a native window.
  CefRefPtr<BrowserView> view;
  bool is_popup = false;
  bool is_devtools = false;
  int opener_id = 0;
};

class Browser : public CefBrowser, public CefBrowserHost {
 public:
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // CefBrowser, the runtime's part (any thread):
  bool IsValid() override;
  CefRefPtr<CefBrowserHost> GetHost() override;
  int GetIdentifier() override;
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override;

  // CefBrowserHost (UI thread, except the getters):
  CefRefPtr<CefBrowser> GetBrowser() override;
  void CloseBrowser(bool force_close) override;
  bool TryCloseBrowser() override;
  void SetFocus(bool focus) override;
  CefWindowHandle GetWindowHandle() override;
  bool HasView() override;
  CefRefPtr<CefClient> GetClient() override;
  CefRefPtr<CefRequestContext> GetRequestContext() override;
  cef_runtime_style_t GetRuntimeStyle() override;
  bool IsFullscreen() override;
  void ExitFullscreen(bool will_cause_resize) override;

  // The runtime's side, UI thread only.
  void Start();
  // The browser's window is going away with it; no question asked.
  void Destroy();
  // The page agreed to close (no beforeunload, or the user let it go).
  void OnPageAgreedToClose();
  // A close request of the browser's own native window.
  void OnNativeWindowCloseRequest();
  // The keyboard focus moved into the page; with `grab` the engine moves
  // it there. The client hears of it once per gain, and may refuse it.
  void GiveFocus(bool grab);
  // The keyboard focus left the page; no callback.
  void OnFocusLeft();
  // Lets the client and the view go without a callback: the runtime shuts
  // down with the browser still open, after its IO thread has stopped.
  void DetachAtShutdown();
  // The process that ran the page has ended; the engine reports only that.
  // The runtime drops what is left of the page (DropPage), dismisses the
  // dialogs it asked for (DismissDialogs) and ends a load it was running,
  // the loading state settling once with no OnLoadEnd nor OnLoadError.
  // Then an open browser's client hears of the end; a browser whose close
  // is under way closes on instead, since a page that is gone can no longer
  // object.
  void OnRenderProcessTerminated(cef_termination_status_t status,
                                 int error_code,
                                 const std::string& error_text);
  // The gate every navigation passes and the order of the load reports.
  Navigation& navigation() { return navigation_; }
  // The page asks to enter or leave fullscreen; the display handler hears
  // of it. False when the client refused entering (it called ExitFullscreen
  // meanwhile): the engine keeps the page as it was.
  bool OnPageFullscreenChange(bool fullscreen);

  int id() const { return id_; }
  bool IsOpen() const { return close_state_ != CloseState::kClosed; }
  // The page agreed to close, or was not asked: the browser is going.
  bool IsGoing() const {
    const CloseState state = close_state_;
    return state == CloseState::kPageAgreed ||
           state == CloseState::kCloseAllowed;
  }
  bool has_focus() const { return focused_; }
  // Any thread: fixed for the browser's life, until DetachAtShutdown.
  CefRefPtr<CefClient> client() const { return client_; }
  const CefBrowserSettings& settings() const { return settings_; }
  cef_runtime_style_t runtime_style() const { return runtime_style_; }
  BrowserView* view() const { return view_.get(); }
  int opener_id() const { return opener_id_; }
  const std::string& initial_url() const { return initial_url_; }

  // The client's handlers, asked for each time as the runtime does; null
  // when it has none.
  CefRefPtr<CefClipboardHandler> ClipboardHandler() const;
  CefRefPtr<CefContextMenuHandler> ContextMenuHandler() const;
  CefRefPtr<CefDialogHandler> DialogHandler() const;
  CefRefPtr<CefDisplayHandler> DisplayHandler() const;
  CefRefPtr<CefDragHandler> DragHandler() const;
  CefRefPtr<CefFocusHandler> FocusHandler() const;
  CefRefPtr<CefKeyboardHandler> KeyboardHandler() const;
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler() const;
  CefRefPtr<CefLoadHandler> LoadHandler() const;
  CefRefPtr<CefPermissionHandler> PermissionHandler() const;
  CefRefPtr<CefPrintHandler> PrintHandler() const;
  CefRefPtr<CefRequestHandler> RequestHandler() const;

  void Trace(const std::string& event) const;
  // A load report is about to reach the client, for engines that keep
  // records; `detail` is the address or the status.
  virtual void RecordLoad(CefRefPtr<CefFrame> frame,
                          LoadReport report,
                          const std::string& detail) {}

 protected:
  explicit Browser(BrowserParams params);
  ~Browser() override;

  // Asks the page whether it may close; the engine answers with
  // OnPageAgreedToClose, or never when the page refused.
  virtual void AskPageToClose() = 0;
  // Dismisses what the engine shows for the page and waits for the user (a
  // file chooser, a print dialog) as the user's cancel would; the page
  // hears that it was cancelled.
  virtual void DismissDialogs() = 0;
  // The page's process has ended: the engine forgets the page's loads and
  // documents, so that none of them reports again. An engine whose page
  // goes with its process needs nothing.
  virtual void DropPage() {}
  // Starts the first load of initial_url(), if any.
  virtual void LoadInitialUrl() = 0;
  // Moves the keyboard focus into the page, or out of it.
  virtual void GrabFocus() {}
  virtual void ReleaseFocus() {}
  // The page has the keyboard focus already (a view's surface that had it,
  // a native window that gave it at once).
  virtual bool PageHasFocus() { return view_ && view_->HasFocus(); }
  // The browser gained or lost the focus.
  virtual void FocusChanged(bool focused) {}
  // The handle of the browser's own native window, for a browser without a
  // view; and its destruction, before the client hears of the browser's.
  virtual CefWindowHandle NativeWindowHandle() { return nullptr; }
  virtual void DestroyNativeWindow() {}
  // After OnBeforeClose: the engine lets the page go.
  virtual void OnClosed() = 0;
  // Ends the page's fullscreen; the engine reports it through
  // OnPageFullscreenChange(false).
  virtual void LeavePageFullscreen() = 0;

 private:
  enum class CloseState {
    kOpen,
    // Close started; the page has not answered yet.
    kClosePending,
    // The page agreed, or was not asked; DoClose has not answered yet.
    kPageAgreed,
    // DoClose answered: the browser's window may now close.
    kCloseAllowed,
    kClosed,
  };

  void StartClose(bool force);
  // The posted half of a close, once the page agreed: DoClose, then the
  // runtime's own closing of the window unless the client took that on.
  void AskDoClose();

  const int id_;
  CefRefPtr<CefClient> client_;
  const CefBrowserSettings settings_;
  const cef_runtime_style_t runtime_style_;
  const bool is_popup_;
  const int opener_id_;
  const std::string initial_url_;
  CefRefPtr<BrowserView> view_;
  Navigation navigation_{*this};
  // Both written on the UI thread only, and read from any (IsValid, IsOpen,
  // IsGoing).
  std::atomic<CloseState> close_state_{CloseState::kOpen};
  bool focused_ = false;
  // OnBeforeClose has returned.
  std::atomic<bool> closed_{false};
  // The page shows in fullscreen.
  bool fullscreen_ = false;
  // The display handler is hearing of the page entering fullscreen; an
  // ExitFullscreen meanwhile refuses it.
  bool entering_fullscreen_ = false;
  bool fullscreen_refused_ = false;
  // The client is being asked for the focus; the grab that follows may
  // report the focus moving in, which must not ask again.
  bool asking_focus_ = false;

  IMPLEMENT_REFCOUNTING(Browser);
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_BROWSER_H_
