/*
 * Logs the runtime's callbacks as lines of text and answers them as the test has arranged. Each
 * callback here first records itself and then runs a hook or returns a preset answer, so a hook
 * already finds its own call in the log. The log is guarded by a mutex and may be written and read
 * from different threads. The hooks and answers are not guarded, so a test should set them before
 * the callbacks that use them can run. Tests compare the recorded text, so changing its format
 * breaks them.
 */
#include "tests/sim/test_client.h"

#include <string>

// The thread that builds the client is taken as the UI thread, so build it on the thread that will
// run the message loop.
TestClient::TestClient() : ui_thread_(std::this_thread::get_id()) {}

// Returns a copy made under the lock, so the caller can walk through it while callbacks go on
// adding entries.
std::vector<TestClient::Call> TestClient::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<std::string> TestClient::Names() const {
  std::vector<std::string> names;
  // Loops over the copy from Calls(), so the mutex is no longer held here.
  for (const Call& call : Calls())
    names.push_back(call.what);
  return names;
}

// Runs on the thread of the callback and notes whether that is the UI thread, which lets a test
// check where a call arrived.
void TestClient::Record(const std::string& what) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({what, std::this_thread::get_id() == ui_thread_});
}

void TestClient::OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefContextMenuParams> params,
                                     CefRefPtr<CefMenuModel> model) {
  Record("OnBeforeContextMenu " + std::to_string(params->GetTypeFlags()));
  // Clearing comes before editing, so the items a test adds through edit_menu survive when both
  // are set.
  if (clear_menus)
    model->Clear();
  if (edit_menu)
    edit_menu(model);
}

void TestClient::OnTitleChange(CefRefPtr<CefBrowser> browser,
                               const CefString& title) {
  Record("OnTitleChange " + title.ToString());
}

void TestClient::OnFullscreenModeChange(CefRefPtr<CefBrowser> browser,
                                        bool fullscreen) {
  Record(std::string("OnFullscreenModeChange ") +
         (fullscreen ? "true" : "false"));
  // Asks to leave from inside the callback, and only on entering: the later report with `false`
  // does not ask again.
  if (fullscreen && refuse_fullscreen)
    browser->GetHost()->ExitFullscreen(false);
}

bool TestClient::OnSetFocus(CefRefPtr<CefBrowser> browser, FocusSource source) {
  Record("OnSetFocus " + std::to_string(source));
  // True stops the browser from taking the focus.
  return refuse_focus;
}

void TestClient::OnGotFocus(CefRefPtr<CefBrowser> browser) {
  Record("OnGotFocus");
}

bool TestClient::OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                               const CefKeyEvent& event,
                               CefEventHandle os_event,
                               bool* is_keyboard_shortcut) {
  Record("OnPreKeyEvent " + std::to_string(event.windows_key_code));
  // When set, the type alone decides and consume_pre_keys is ignored. With KEYEVENT_RAWKEYDOWN
  // chosen, a KEYEVENT_CHAR event returns false even if consume_pre_keys is true.
  if (consume_pre_key_type)
    return event.type == *consume_pre_key_type;
  return consume_pre_keys;
}

bool TestClient::OnKeyEvent(CefRefPtr<CefBrowser> browser,
                            const CefKeyEvent& event,
                            CefEventHandle os_event) {
  Record("OnKeyEvent " + std::to_string(event.windows_key_code));
  return consume_keys;
}

bool TestClient::OnBeforePopup(CefRefPtr<CefBrowser> browser,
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
                               bool* no_javascript_access) {
  Record("OnBeforePopup " + target_url.ToString() + " from " +
         (frame->IsMain() ? "main" : "sub") + " frame, disposition " +
         std::to_string(target_disposition) +
         (user_gesture ? ", gesture" : ", no gesture"));
  // True cancels the popup. The in-out parameters are left alone, so a popup that is let through
  // keeps the client and settings the runtime proposed.
  return cancel_popups;
}

void TestClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  Record("OnAfterCreated");
  // Optional: NativeWindowTest sets it for a single creation and clears it again.
  if (after_created)
    after_created(browser);
}

bool TestClient::DoClose(CefRefPtr<CefBrowser> browser) {
  Record("DoClose");
  // False lets the runtime go on and close the window; true leaves the closing to the application.
  return do_close;
}

void TestClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  Record("OnBeforeClose");
  if (before_close)
    before_close(browser);
}

void TestClient::OnLoadStart(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> frame,
                             TransitionType transition_type) {
  Record("OnLoadStart " + frame->GetURL().ToString());
}

void TestClient::OnLoadEnd(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           int httpStatusCode) {
  Record("OnLoadEnd " + frame->GetURL().ToString() + " " +
         std::to_string(httpStatusCode));
}

void TestClient::OnLoadError(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> frame,
                             ErrorCode errorCode,
                             const CefString& errorText,
                             const CefString& failedUrl) {
  Record("OnLoadError " + std::to_string(errorCode) + " " +
         errorText.ToString() + " " + failedUrl.ToString());
  // The hook gets the frame and the code; the error text and the failed address are found only in
  // the log.
  if (load_error)
    load_error(frame, errorCode);
}

bool TestClient::OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefRequest> request,
                                bool user_gesture,
                                bool is_redirect) {
  const std::string url = request->GetURL().ToString();
  Record("OnBeforeBrowse " + url + (frame->IsMain() ? " main" : " sub") +
         (is_redirect ? " redirect" : ""));
  // True cancels the navigation. Without a hook the result is false and the navigation goes ahead.
  return cancel_navigation && cancel_navigation(url);
}

CefRefPtr<CefResourceRequestHandler> TestClient::GetResourceRequestHandler(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request,
    bool is_navigation,
    bool is_download,
    const CefString& request_initiator,
    bool& disable_default_handling) {
  Record("GetResourceRequestHandler " + request->GetURL().ToString() +
         (is_navigation ? " navigation" : " sub-resource"));
  // Returning the client itself is what brings OnBeforeResourceLoad and OnResourceResponse to this
  // object; with null they would not be called for the request.
  return this;
}

cef_return_value_t TestClient::OnBeforeResourceLoad(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request,
    CefRefPtr<CefCallback> callback) {
  Record("OnBeforeResourceLoad " + request->GetURL().ToString());
  // The hook also receives the callback, so it can return RV_CONTINUE_ASYNC and continue or cancel
  // the request later. Without a hook the request goes on at once.
  return before_resource_load ? before_resource_load(request, callback)
                              : RV_CONTINUE;
}

void TestClient::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                           TerminationStatus status,
                                           int error_code,
                                           const CefString& error_string) {
  // The status is logged as its number, and RenderProcessTest builds the same string for its
  // comparison.
  Record("OnRenderProcessTerminated " + std::to_string(status) + " " +
         std::to_string(error_code) + " " + error_string.ToString());
}

bool TestClient::OnResourceResponse(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefRequest> request,
                                    CefRefPtr<CefResponse> response) {
  Record("OnResourceResponse " + request->GetURL().ToString() + " " +
         std::to_string(response->GetStatus()));
  if (on_response)
    on_response(response);
  // False lets the response through as it is; true would tell the runtime that the request was
  // changed and must be redirected or sent again.
  return false;
}
