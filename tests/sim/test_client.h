// A small client for the engine's own tests: it records every callback it
// gets, with the thread it came on, and lets a test steer the few answers
// that change what the runtime does.

#ifndef TESSERA_TESTS_SIM_TEST_CLIENT_H_
#define TESSERA_TESTS_SIM_TEST_CLIENT_H_

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "include/cef_client.h"

// One object is the client and each handler it hands out, so a browser's callbacks for menus,
// display, focus, keys, life span, loading and requests meet in a single list. A test sets the
// steering members first, drives the engine, then reads the list through Calls or Names. The list
// has a mutex because CEF makes some of these calls away from the UI thread. The steering members
// are plain fields, so they must be in place before a callback can read them.
class TestClient : public CefClient,
                   public CefContextMenuHandler,
                   public CefDisplayHandler,
                   public CefFocusHandler,
                   public CefKeyboardHandler,
                   public CefLifeSpanHandler,
                   public CefLoadHandler,
                   public CefRequestHandler,
                   public CefResourceRequestHandler {
 public:
  struct Call {
    std::string what;
    bool on_ui_thread;
  };

  // The constructing thread is taken as the UI thread.
  TestClient();

  // Every call so far, in order.
  std::vector<Call> Calls() const;
  // The names of the calls so far, without their threads.
  std::vector<std::string> Names() const;

  // Steering. Set before the calls they steer.
  std::function<void(CefRefPtr<CefBrowser>)> after_created;
  // The autoclose test quits the message loop from here, as the browser's end is what it waits
  // for.
  std::function<void(CefRefPtr<CefBrowser>)> before_close;
  // The callback is passed along so that a test can answer RV_CONTINUE_ASYNC, keep the reference
  // and settle the request later. CEF asks on the IO thread, so whatever the function captures has
  // to bear use from there.
  std::function<cef_return_value_t(CefRefPtr<CefRequest>,
                                   CefRefPtr<CefCallback>)>
      before_resource_load;
  std::function<void(CefRefPtr<CefResponse>)> on_response;
  std::function<void(CefRefPtr<CefFrame>, cef_errorcode_t)> load_error;
  // True cancels the navigation to that address.
  std::function<bool(const std::string& url)> cancel_navigation;
  // Changes the runtime's menu before it shows.
  std::function<void(CefRefPtr<CefMenuModel>)> edit_menu;
  bool refuse_fullscreen = false;
  // True means the client takes the close on: window and browser then stay open until the test
  // closes the window itself. False lets the runtime carry on with the close.
  bool do_close = false;
  // A cancelled popup gets no browser, and the view delegate is not asked about it.
  bool cancel_popups = false;
  bool refuse_focus = false;
  // Pre-key events come before the page sees the key, so consuming one keeps it from the page.
  bool consume_pre_keys = false;
  // When set, OnPreKeyEvent consumes the events of this type alone.
  std::optional<cef_key_event_type_t> consume_pre_key_type;
  // Acts later than the pre-key flags: OnKeyEvent brings only what the page left unhandled.
  bool consume_keys = false;
  bool clear_menus = false;

  // CefClient:
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override {
    // The returned pointer adds to the count of this same object, so the client lives for as long
    // as anything holds one of its handlers.
    return this;
  }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefFocusHandler> GetFocusHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  // CefContextMenuHandler:
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override;

  // CefDisplayHandler:
  void OnTitleChange(CefRefPtr<CefBrowser> browser,
                     const CefString& title) override;
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser,
                              bool fullscreen) override;

  // CefFocusHandler:
  bool OnSetFocus(CefRefPtr<CefBrowser> browser, FocusSource source) override;
  void OnGotFocus(CefRefPtr<CefBrowser> browser) override;

  // CefKeyboardHandler:
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                     const CefKeyEvent& event,
                     CefEventHandle os_event,
                     bool* is_keyboard_shortcut) override;
  bool OnKeyEvent(CefRefPtr<CefBrowser> browser,
                  const CefKeyEvent& event,
                  CefEventHandle os_event) override;

  // CefLifeSpanHandler:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefFrame> frame,
                     const CefString& target_url,
                     const CefString& target_frame_name,
                     cef_window_open_disposition_t target_disposition,
                     bool user_gesture,
                     const CefPopupFeatures& popupFeatures,
                     CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client,
                     CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue>& extra_info,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefLoadHandler:
  void OnLoadStart(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   TransitionType transition_type) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                 CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode errorCode,
                   const CefString& errorText,
                   const CefString& failedUrl) override;

  // CefRequestHandler:
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool user_gesture,
                      bool is_redirect) override;
  // The runtime reaches OnBeforeResourceLoad and OnResourceResponse through the handler returned
  // here.
  CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      bool is_navigation,
      bool is_download,
      const CefString& request_initiator,
      bool& disable_default_handling) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 TerminationStatus status,
                                 int error_code,
                                 const CefString& error_string) override;

  // CefResourceRequestHandler:
  cef_return_value_t OnBeforeResourceLoad(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      CefRefPtr<CefCallback> callback) override;
  // In CEF, true asks for the request to be sent again after a change, and false lets the response
  // through.
  bool OnResourceResponse(CefRefPtr<CefBrowser> browser,
                          CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefRequest> request,
                          CefRefPtr<CefResponse> response) override;

 protected:
  // Protected, so a derived client can add its own lines to the same list.
  void Record(const std::string& what);

 private:
  // Fixed at construction, so a callback on any thread can compare itself with it without the
  // lock.
  const std::thread::id ui_thread_;
  // Mutable so that the const readers can lock it. They return copies, which a test can walk while
  // callbacks go on adding calls.
  mutable std::mutex mutex_;
  std::vector<Call> calls_;

  IMPLEMENT_REFCOUNTING(TestClient);
};

#endif  // TESSERA_TESTS_SIM_TEST_CLIENT_H_
