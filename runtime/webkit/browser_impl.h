// A browser of the webkit engine: the runtime core's browser with a
// WebKitWebView as its page.

#ifndef TESSERA_RUNTIME_WEBKIT_BROWSER_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_BROWSER_IMPL_H_

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <webkit/webkit.h>

#include "runtime/core/browser.h"
#include "runtime/core/resource_load.h"
#include "runtime/webkit/native_browser_window.h"

namespace wk {

class ClipboardGuard;
class DropGuard;
class FrameImpl;
class KeyboardHooks;
class TopLevelWindow;

class BrowserImpl : public core::Browser {
 public:
  // The browser takes a reference of its own to `web_view`; a browser
  // without a view gets `native_window`.
  BrowserImpl(core::BrowserParams params,
              WebKitWebView* web_view,
              std::unique_ptr<NativeBrowserWindow> native_window = nullptr);

  // CefBrowser, the page's part:
  bool CanGoBack() override;
  void GoBack() override;
  bool CanGoForward() override;
  void GoForward() override;
  bool IsLoading() override;
  void Reload() override;
  void StopLoad() override;
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;

  // CefBrowserHost:
  CefWindowHandle GetOpenerWindowHandle() override;

  // Null once the browser has closed.
  WebKitWebView* web_view() const { return web_view_; }
  FrameImpl* main_frame() const { return main_frame_.get(); }
  TopLevelWindow* top_level() const;

  // What runs once WebKit's menu, shown for the runtime, has gone; a newer
  // menu replaces it.
  void set_menu_dismissal(std::function<void()> dismissal) {
    menu_dismissal_ = std::move(dismissal);
  }
  std::function<void()> TakeMenuDismissal() {
    return std::exchange(menu_dismissal_, nullptr);
  }

  // Frame documents whose response the policy decision already reported,
  // with their load: their resource takes the load over rather than
  // reporting the response again.
  using ReportedDocuments =
      std::multimap<std::string, std::shared_ptr<core::ResourceLoad>>;
  ReportedDocuments& reported_documents() { return reported_documents_; }

  // Loads `navigation` (the client's, or a popup it loads in place) into
  // the main frame, once the runtime's gate lets it (navigation_decisions.h).
  void StartClientLoad(core::NavigationFacts navigation);
  // Starts a load the gate has let through; its navigation action is
  // recognised by its address and not asked about again.
  void LoadApproved(const core::NavigationFacts& navigation);
  bool TakeApprovedLoad(const std::string& url);
  // The main frame's last navigation the gate was asked about before its
  // request, without its frame: what its redirect hops continue.
  const std::optional<core::NavigationFacts>& main_navigation() const {
    return main_navigation_;
  }
  void set_main_navigation(core::NavigationFacts navigation) {
    main_navigation_ = std::move(navigation);
  }
  // Navigation hops the gate answered before their request, as
  // "main <url>" or "sub <url>": their responses are not asked about again.
  std::multiset<std::string>& decided_navigations() {
    return decided_navigations_;
  }
  // Addresses whose navigation the gate refused: WebKit's failure of that
  // load is the refusal, already reported.
  void AddRefusedLoad(const std::string& url) { refused_loads_.insert(url); }
  bool TakeRefusedLoad(const std::string& url);
  // A document committed in the main frame: the refused loads it followed
  // have failed, if WebKit reports them at all, and the main frame's
  // answered hops have had their responses.
  void OnMainFrameCommitted();

 private:
  ~BrowserImpl() override;

  // core::Browser:
  void AskPageToClose() override;
  void DismissDialogs() override;
  void LoadInitialUrl() override;
  void GrabFocus() override;
  void ReleaseFocus() override;
  bool PageHasFocus() override;
  CefWindowHandle NativeWindowHandle() override;
  void DestroyNativeWindow() override;
  void OnClosed() override;
  void LeavePageFullscreen() override;

  void ConnectSignals();

  static void OnClose(WebKitWebView* web_view, gpointer self);
  static void OnFocusEnter(GtkEventControllerFocus* controller, gpointer self);
  static void OnFocusLeave(GtkEventControllerFocus* controller, gpointer self);

  WebKitWebView* web_view_;
  std::unique_ptr<NativeBrowserWindow> native_window_;
  CefRefPtr<FrameImpl> main_frame_;
  std::unique_ptr<KeyboardHooks> keyboard_hooks_;
  std::unique_ptr<DropGuard> drop_guard_;
  std::unique_ptr<ClipboardGuard> clipboard_guard_;
  GtkEventController* focus_controller_ = nullptr;
  ReportedDocuments reported_documents_;
  // The main frame has one load at a time: a newer one replaces it.
  std::optional<std::string> approved_load_;
  std::optional<core::NavigationFacts> main_navigation_;
  std::multiset<std::string> decided_navigations_;
  std::multiset<std::string> refused_loads_;
  std::function<void()> menu_dismissal_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_BROWSER_IMPL_H_
