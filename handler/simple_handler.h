// The one client object of the browser process: it registers the browsers,
// shields their windows from capture, keeps popups in place, quits when the
// last browser has closed, and applies the shell's request and input policy.
// Given the strict lockdown, it also refuses what pages ask of the desktop,
// fullscreen, and navigations off the application.

#ifndef TESSERA_HANDLER_SIMPLE_HANDLER_H_
#define TESSERA_HANDLER_SIMPLE_HANDLER_H_

#include <list>
#include <optional>
#include <string>

#include "handler/lockdown_handler.h"
#include "handler/navigation_policy.h"
#include "handler/reload_budget.h"
#include "handler/shell_settings.h"
#include "include/cef_client.h"

class SimpleHandler : public CefClient,
                      public CefDisplayHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefRequestHandler,
                      public CefResourceRequestHandler,
                      public CefContextMenuHandler,
                      public CefKeyboardHandler,
                      public CefFocusHandler {
 public:
  SimpleHandler(bool is_alloy_style, const ShellSettings& settings);
  ~SimpleHandler() override;
  SimpleHandler(const SimpleHandler&) = delete;
  SimpleHandler& operator=(const SimpleHandler&) = delete;

  // The live handler, or null; holds no reference.
  static SimpleHandler* Instance();

  // CefClient:
  CefRefPtr<CefClipboardHandler> GetClipboardHandler() override;
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override;
  CefRefPtr<CefDialogHandler> GetDialogHandler() override;
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override;
  CefRefPtr<CefDragHandler> GetDragHandler() override;
  CefRefPtr<CefFocusHandler> GetFocusHandler() override;
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override;
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override;
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override;
  CefRefPtr<CefLoadHandler> GetLoadHandler() override;
  CefRefPtr<CefPrintHandler> GetPrintHandler() override;
  CefRefPtr<CefRequestHandler> GetRequestHandler() override;

  // CefDisplayHandler:
  void OnTitleChange(CefRefPtr<CefBrowser> browser,
                     const CefString& title) override;
  // Strict lockdown: a page's fullscreen is refused as it is asked for.
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser,
                              bool fullscreen) override;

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
  void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                 CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode errorCode,
                   const CefString& errorText,
                   const CefString& failedUrl) override;

  // CefRequestHandler:
  // Strict lockdown (UI thread): no frame loads a scheme outside the web's,
  // and the main frame stays on the application's origins; a refused
  // origin shows the error page.
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool user_gesture,
                      bool is_redirect) override;
  // IO thread:
  CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      bool is_navigation,
      bool is_download,
      const CefString& request_initiator,
      bool& disable_default_handling) override;
  // A browser whose page process died reloads the address its main frame
  // shows (the start address if none), at most a few times a minute; then
  // it shows the stopped page.
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 TerminationStatus status,
                                 int error_code,
                                 const CefString& error_string) override;

  // CefResourceRequestHandler (IO thread):
  ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> request,
                                   CefRefPtr<CefCallback> callback) override;
  bool OnResourceResponse(CefRefPtr<CefBrowser> browser,
                          CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefRequest> request,
                          CefRefPtr<CefResponse> response) override;

  // CefContextMenuHandler:
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override;

  // CefKeyboardHandler:
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                     const CefKeyEvent& event,
                     CefEventHandle os_event,
                     bool* is_keyboard_shortcut) override;
  bool OnKeyEvent(CefRefPtr<CefBrowser> browser,
                  const CefKeyEvent& event,
                  CefEventHandle os_event) override;

  // CefFocusHandler:
  void OnGotFocus(CefRefPtr<CefBrowser> browser) override;

  // Closes every open browser (UI thread); `force_close` skips the pages'
  // beforeunload. With none open, the message loop ends at once.
  void CloseAllBrowsers(bool force_close);

  // Puts `title` on the native window of a browser that has no view.
  void SetNativeTitle(CefRefPtr<CefBrowser> browser, const CefString& title);

  // A data: address holding `data` (bytes) as Base64, URL-escaped.
  static std::string BuildDataUri(const std::string& data,
                                  const std::string& mime_type);

 private:
  const bool is_alloy_style_;
  // Where a browser whose main frame showed no address comes back to.
  const std::string start_address_;
  // Every browser between its OnAfterCreated and its OnBeforeClose, in order
  // of creation.
  std::list<CefRefPtr<CefBrowser>> browsers_;
  // UI thread only.
  ReloadBudget reload_budget_{3, std::chrono::seconds(60)};
  // The strict lockdown's: the refusals of what pages ask of the desktop,
  // and where frames may go. Null and empty in the default profile, which
  // leaves all of that to the runtime.
  const CefRefPtr<LockdownHandler> lockdown_handler_;
  const std::optional<NavigationPolicy> navigation_policy_;

  IMPLEMENT_REFCOUNTING(SimpleHandler);

  // The last "Content-Id" value a response carried (UTF-8); empty: none.
  // Used on the IO thread only.
  std::string content_id_;
};

#endif  // TESSERA_HANDLER_SIMPLE_HANDLER_H_
