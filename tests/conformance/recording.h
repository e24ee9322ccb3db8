// The clients of the runtime in the conformance cases: a client (life span
// and context menu handler), a Views window delegate and a browser view
// delegate that write every call the runtime makes into one shared
// recorder, so that a case can compare the runtime's whole call order
// across all of them at once. They see only the runtime interface.

#ifndef TESSERA_TESTS_CONFORMANCE_RECORDING_H_
#define TESSERA_TESTS_CONFORMANCE_RECORDING_H_

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_client.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"

// Entries read "<who>: <call>", e.g. "window: CanClose -> false". The case
// itself writes its own steps as "test: ...".
class Recorder {
 public:
  // The constructing thread is taken as the runtime's UI thread.
  Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void Add(const std::string& who, const std::string& what);
  std::vector<std::string> Entries() const;
  // Whether an entry starts with `prefix`.
  bool HasEntryStartingWith(const std::string& prefix) const;

  // From now on the clients record their load reports as well: a case turns
  // this on only where their order is the runtime's rather than the page's.
  void RecordLoads() { loads_recorded_ = true; }
  bool loads_recorded() const { return loads_recorded_; }

 private:
  const std::thread::id ui_thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
  bool loads_recorded_ = false;
};

// What the case makes the client answer and what it learns on the way.
struct ClientScript {
  // OnBeforePopup: cancel the popup; leave a null client for it.
  bool cancel_popup = false;
  bool null_popup_client = false;
  // OnBeforeContextMenu empties the menu.
  bool clear_menu = false;
  // OnPreKeyEvent consumes the event of type `consume_key_type` for the key
  // whose windows key code is `consume_key`; 0: none.
  int consume_key = 0;
  cef_key_event_type_t consume_key_type = KEYEVENT_RAWKEYDOWN;
};

// A key event as the cases record it: what both engines must agree on.
// "RAWKEYDOWN 0x41 control char 0x61"; a key-up has no character.
std::string DescribeKey(const CefKeyEvent& event);

// Names each browser "main" or "popup" by IsPopup, followed by `label`
// (empty for the case's own client).
class RecordingClient : public CefClient,
                        public CefContextMenuHandler,
                        public CefKeyboardHandler,
                        public CefLifeSpanHandler,
                        public CefLoadHandler {
 public:
  RecordingClient(std::shared_ptr<Recorder> recorder,
                  ClientScript script,
                  std::string label = std::string());

  // A main-frame load of the opener has finished. Loads are recorded only
  // once the recorder says so (Recorder::RecordLoads).
  bool main_page_loaded() const { return main_page_loaded_; }

  // CefClient:
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override {
    return this;
  }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }

  // CefLifeSpanHandler:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefFrame> frame,
                     const CefString& target_url,
                     const CefString& target_frame_name,
                     WindowOpenDisposition target_disposition,
                     bool user_gesture,
                     const CefPopupFeatures& popupFeatures,
                     CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client,
                     CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue>& extra_info,
                     bool* no_javascript_access) override;
  void OnBeforeDevToolsPopup(CefRefPtr<CefBrowser> browser,
                             CefWindowInfo& windowInfo,
                             CefRefPtr<CefClient>& client,
                             CefBrowserSettings& settings,
                             CefRefPtr<CefDictionaryValue>& extra_info,
                             bool* use_default_window) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefContextMenuHandler:
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override;
  bool RunContextMenu(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefContextMenuParams> params,
                      CefRefPtr<CefMenuModel> model,
                      CefRefPtr<CefRunContextMenuCallback> callback) override;
  bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                            CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefContextMenuParams> params,
                            int command_id,
                            EventFlags event_flags) override;
  void OnContextMenuDismissed(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame) override;

  // CefKeyboardHandler:
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                     const CefKeyEvent& event,
                     CefEventHandle os_event,
                     bool* is_keyboard_shortcut) override;
  bool OnKeyEvent(CefRefPtr<CefBrowser> browser,
                  const CefKeyEvent& event,
                  CefEventHandle os_event) override;

  // CefLoadHandler:
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                            bool isLoading,
                            bool canGoBack,
                            bool canGoForward) override;
  void OnLoadStart(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   TransitionType transition_type) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode errorCode,
                   const CefString& errorText,
                   const CefString& failedUrl) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                 CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;

 private:
  void Add(CefRefPtr<CefBrowser> browser, const std::string& what);
  void AddLoad(CefRefPtr<CefBrowser> browser, const std::string& what);

  const std::shared_ptr<Recorder> recorder_;
  const ClientScript script_;
  const std::string label_;
  bool main_page_loaded_ = false;

  IMPLEMENT_REFCOUNTING(RecordingClient);
};

// The application object the runtime is initialised with: its default
// client, for browsers the runtime opens without one, is the current
// case's (SetDefaultClient), or none.
CefRefPtr<CefApp> ConformanceApp();
void SetDefaultClient(CefRefPtr<CefClient> client);
CefRefPtr<CefClient> DefaultClient();

// A window that holds one browser view, shown at once as the shell shows
// its window. `close_with_browser` is the shell's close rule: CanClose
// answers with the browser's TryCloseBrowser, so the window closes only
// once its browser has; otherwise CanClose allows the close at once.
class RecordingWindowDelegate : public CefWindowDelegate {
 public:
  struct Options {
    cef_show_state_t show_state = CEF_SHOW_STATE_NORMAL;
    // Empty: the runtime asks GetPreferredSize.
    CefRect initial_bounds;
    bool close_with_browser = true;
  };

  RecordingWindowDelegate(std::shared_ptr<Recorder> recorder,
                          std::string name,
                          CefRefPtr<CefBrowserView> view,
                          Options options);

  // The window created for this delegate, from OnWindowCreated on.
  CefRefPtr<CefWindow> window() const { return window_; }

  // CefViewDelegate:
  CefSize GetPreferredSize(CefRefPtr<CefView> view) override;
  void OnParentViewChanged(CefRefPtr<CefView> view,
                           bool added,
                           CefRefPtr<CefView> parent) override;
  void OnChildViewChanged(CefRefPtr<CefView> view,
                          bool added,
                          CefRefPtr<CefView> child) override;
  void OnWindowChanged(CefRefPtr<CefView> view, bool added) override;

  // CefWindowDelegate:
  void OnWindowCreated(CefRefPtr<CefWindow> window) override;
  void OnWindowClosing(CefRefPtr<CefWindow> window) override;
  void OnWindowDestroyed(CefRefPtr<CefWindow> window) override;
  CefRefPtr<CefWindow> GetParentWindow(CefRefPtr<CefWindow> window,
                                       bool* is_menu,
                                       bool* can_activate_menu) override;
  CefRect GetInitialBounds(CefRefPtr<CefWindow> window) override;
  cef_show_state_t GetInitialShowState(CefRefPtr<CefWindow> window) override;
  bool IsFrameless(CefRefPtr<CefWindow> window) override;
  bool CanResize(CefRefPtr<CefWindow> window) override;
  bool CanMaximize(CefRefPtr<CefWindow> window) override;
  bool CanMinimize(CefRefPtr<CefWindow> window) override;
  bool CanClose(CefRefPtr<CefWindow> window) override;
  // Leaves every key to the runtime's own handling.
  bool OnKeyEvent(CefRefPtr<CefWindow> window,
                  const CefKeyEvent& event) override;
  cef_runtime_style_t GetWindowRuntimeStyle() override;

 private:
  void Add(const std::string& what);

  const std::shared_ptr<Recorder> recorder_;
  const std::string name_;
  CefRefPtr<CefBrowserView> view_;
  const Options options_;
  CefRefPtr<CefWindow> window_;

  IMPLEMENT_REFCOUNTING(RecordingWindowDelegate);
};

// What the opener's view delegate does with a popup's browser view.
struct PopupScript {
  // GetDelegateForPopupBrowserView hands out a recording delegate named
  // "popup view"; otherwise null.
  bool give_delegate = true;
  // OnPopupBrowserViewCreated puts the view into a window of the case's
  // own ("popup window") and returns true; otherwise returns false.
  bool place_in_own_window = false;
};

class RecordingBrowserViewDelegate : public CefBrowserViewDelegate {
 public:
  RecordingBrowserViewDelegate(std::shared_ptr<Recorder> recorder,
                               std::string name,
                               PopupScript popup_script = PopupScript());

  // The popup's view and, when the delegate placed it, its window's
  // delegate, as the runtime handed them over.
  CefRefPtr<CefBrowserView> popup_view() const { return popup_view_; }
  CefRefPtr<RecordingWindowDelegate> popup_window_delegate() const {
    return popup_window_delegate_;
  }

  // CefViewDelegate:
  void OnParentViewChanged(CefRefPtr<CefView> view,
                           bool added,
                           CefRefPtr<CefView> parent) override;
  void OnChildViewChanged(CefRefPtr<CefView> view,
                          bool added,
                          CefRefPtr<CefView> child) override;
  void OnWindowChanged(CefRefPtr<CefView> view, bool added) override;

  // CefBrowserViewDelegate:
  void OnBrowserCreated(CefRefPtr<CefBrowserView> browser_view,
                        CefRefPtr<CefBrowser> browser) override;
  void OnBrowserDestroyed(CefRefPtr<CefBrowserView> browser_view,
                          CefRefPtr<CefBrowser> browser) override;
  CefRefPtr<CefBrowserViewDelegate> GetDelegateForPopupBrowserView(
      CefRefPtr<CefBrowserView> browser_view,
      const CefBrowserSettings& settings,
      CefRefPtr<CefClient> client,
      bool is_devtools) override;
  bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> browser_view,
                                 CefRefPtr<CefBrowserView> popup_browser_view,
                                 bool is_devtools) override;

 private:
  void Add(const std::string& what);

  const std::shared_ptr<Recorder> recorder_;
  const std::string name_;
  const PopupScript popup_script_;
  CefRefPtr<CefBrowserView> popup_view_;
  CefRefPtr<RecordingWindowDelegate> popup_window_delegate_;

  IMPLEMENT_REFCOUNTING(RecordingBrowserViewDelegate);
};

#endif  // TESSERA_TESTS_CONFORMANCE_RECORDING_H_
