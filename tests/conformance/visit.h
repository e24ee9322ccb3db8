// One browser in one window, visiting pages of the navigation cases' site
// (site.h) with a client that writes every load, display, request and life
// span call it hears into a recorder, in order. Titles are left out: when a
// page names itself is the page's business. So are sub-frames' loads, which
// WebKit reports only in part (runtime/webkit/README.md).

#ifndef TESSERA_TESTS_CONFORMANCE_VISIT_H_
#define TESSERA_TESTS_CONFORMANCE_VISIT_H_

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "tests/conformance/recording.h"
#include "tests/conformance/sequences.h"
#include "tests/conformance/user.h"

// The client of a visit: it loads popups in place as the shell does,
// refuses the site's refused page and shows a page of its own for a failed
// load.
class NavigationClient : public CefClient,
                         public CefDisplayHandler,
                         public CefLifeSpanHandler,
                         public CefLoadHandler,
                         public CefRequestHandler {
 public:
  NavigationClient(std::shared_ptr<Recorder> recorder, std::string refused_url);

  // How many loads of the main frame have started (committed) and settled.
  int loads_started() const { return loads_started_; }
  int loads_settled() const { return loads_settled_; }
  bool closed() const { return closed_; }

  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  void OnAddressChange(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame,
                       const CefString& url) override;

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
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                            bool isLoading,
                            bool canGoBack,
                            bool canGoForward) override;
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

  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool user_gesture,
                      bool is_redirect) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 TerminationStatus status,
                                 int error_code,
                                 const CefString& error_string) override;

 private:
  void Add(const std::string& what);

  const std::shared_ptr<Recorder> recorder_;
  const std::string refused_url_;
  int loads_started_ = 0;
  int loads_settled_ = 0;
  bool closed_ = false;

  IMPLEMENT_REFCOUNTING(NavigationClient);
};

// One case's window and browser, with the client above.
class Visit {
 public:
  explicit Visit(User& user);
  Visit(const Visit&) = delete;
  Visit& operator=(const Visit&) = delete;
  ~Visit();

  User& user() { return user_; }
  CefRefPtr<CefBrowser> browser() const {
    return view_ ? view_->GetBrowser() : nullptr;
  }
  Sequence Entries() const { return recorder_->Entries(); }
  void Note(const std::string& what) { recorder_->Add("test", what); }

  // Opens a window on `page` and returns at once.
  void Start(SitePage page);
  // Opens `page` and waits for its load to settle.
  bool Open(SitePage page);
  // Waits until `count` loads of the main frame have started in all.
  bool AwaitStarted(int count);
  // Waits until `count` loads of the main frame have settled in all.
  bool AwaitSettled(int count);
  void NoteRequests(SitePage page, const std::string& name);
  // Asks the window to close and returns at once.
  void RequestClose();
  // Closes the window and waits for the browser to go.
  bool Close();
  bool AwaitClosed();
  bool IsClosed() const { return client_->closed(); }

 private:
  User& user_;
  const std::shared_ptr<Recorder> recorder_;
  const CefRefPtr<NavigationClient> client_;
  CefRefPtr<CefBrowserView> view_;
  CefRefPtr<CefWindow> window_;
};

// What one case's visit recorded, from its window's opening to its close.
using Scenario = void (*)(Visit&);
Sequence RecordVisit(User& user, Scenario scenario);

// --- Expected sequences ---

// The client's calls, as entries.
Sequence Client(std::initializer_list<std::string> calls);
// A main-frame load the client let go, from its question to its end.
Sequence Loaded(const std::string& path,
                const std::string& transition,
                const std::string& history_before = "",
                const std::string& history_after = "",
                const std::string& flags = "");

#endif  // TESSERA_TESTS_CONFORMANCE_VISIT_H_
