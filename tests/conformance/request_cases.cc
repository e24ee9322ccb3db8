// The order in which the runtime puts a page's requests to the client's
// resource-request handler, as a table of cases run against every engine.
// WebKit asks OnBeforeResourceLoad ahead of the requests, for the page
// rather than for each request (runtime/webkit/README.md), so the cases
// keep that question out of the sequences and check what it promises by
// its effects: the headers it adds reach the server, a held answer holds
// the page, a cancel refuses it.

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "include/cef_task.h"
#include "tests/conformance/recording.h"
#include "tests/conformance/sequences.h"
#include "tests/conformance/table.h"
#include "tests/conformance/user.h"

namespace {

constexpr char kAddedHeader[] = "X-Conformance";
constexpr char kAddedValue[] = "added";

// The host of an address, without its port.
std::string HostOf(const std::string& url) {
  const size_t start = url.find("://");
  if (start == std::string::npos)
    return std::string();
  const std::string authority =
      url.substr(start + 3, url.find('/', start + 3) - start - 3);
  return authority.substr(0, authority.find(':'));
}

// The path of an address on the site's host; empty for any other address.
std::string SitePathOf(const std::string& url, const std::string& site_url) {
  if (HostOf(url) != HostOf(site_url))
    return std::string();
  const size_t path = url.find('/', url.find("://") + 3);
  return path == std::string::npos ? "/" : url.substr(path);
}

std::string StatusName(cef_urlrequest_status_t status) {
  switch (status) {
    case UR_SUCCESS:
      return "success";
    case UR_CANCELED:
      return "canceled";
    case UR_FAILED:
      return "failed";
    default:
      return "status " + std::to_string(status);
  }
}

// What OnBeforeResourceLoad answers.
enum class BeforeLoad { kContinue, kCancel, kHold };

// Records the requests of the site's documents as "io: ..." and the main
// frame's load reports as "client: ...". The recorder marks the calls made
// off the UI thread: the request calls belong there, on the IO thread. The
// two are told on different threads, so each keeps its own order.
class RequestClient : public CefClient,
                      public CefLoadHandler,
                      public CefLifeSpanHandler,
                      public CefRequestHandler,
                      public CefResourceRequestHandler {
 public:
  RequestClient(std::shared_ptr<Recorder> recorder,
                std::string site_url,
                BeforeLoad before_load)
      : recorder_(std::move(recorder)),
        site_url_(std::move(site_url)),
        before_load_(before_load) {}

  int loads_settled() const { return loads_settled_; }
  bool closed() const { return closed_; }
  size_t held() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_.size();
  }

  // Answers every callback held so far with Continue, on another thread, as
  // a client's own worker would; how many it answered.
  size_t ContinueHeld() {
    std::vector<CefRefPtr<CefCallback>> held;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held.swap(held_);
    }
    std::thread([held] {
      for (const auto& callback : held)
        callback->Continue();
    }).join();
    return held.size();
  }

  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override { closed_ = true; }

  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                            bool isLoading,
                            bool canGoBack,
                            bool canGoForward) override {
    if (!isLoading)
      ++loads_settled_;
  }
  void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                 CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override {
    if (frame->IsMain())
      Add("OnLoadEnd " + std::to_string(httpStatusCode));
  }
  void OnLoadError(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode errorCode,
                   const CefString& errorText,
                   const CefString& failedUrl) override {
    if (frame->IsMain())
      Add("OnLoadError " + std::to_string(errorCode) + " " +
          SitePathOf(failedUrl.ToString(), site_url_));
  }

  CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      bool is_navigation,
      bool is_download,
      const CefString& request_initiator,
      bool& disable_default_handling) override {
    // Sub-resources, and WebKit's probe of the page, are not the cases'
    // subject.
    if (is_navigation)
      AddForSite(request, "GetResourceRequestHandler");
    return this;
  }

  ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> request,
                                   CefRefPtr<CefCallback> callback) override {
    if (CefCurrentlyOn(TID_UI))
      recorder_->Add("io", "OnBeforeResourceLoad on the UI thread");
    request->SetHeaderByName(kAddedHeader, kAddedValue, /*overwrite=*/true);
    switch (before_load_) {
      case BeforeLoad::kContinue:
        return RV_CONTINUE;
      case BeforeLoad::kCancel:
        return RV_CANCEL;
      case BeforeLoad::kHold: {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.push_back(callback);
        return RV_CONTINUE_ASYNC;
      }
    }
    return RV_CONTINUE;
  }

  bool OnResourceResponse(CefRefPtr<CefBrowser> browser,
                          CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefRequest> request,
                          CefRefPtr<CefResponse> response) override {
    AddForSite(request,
               "OnResourceResponse " + std::to_string(response->GetStatus()));
    return false;
  }

  void OnResourceLoadComplete(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefRequest> request,
                              CefRefPtr<CefResponse> response,
                              URLRequestStatus status,
                              int64_t received_content_length) override {
    AddForSite(request, "OnResourceLoadComplete " + StatusName(status));
  }

 private:
  void Add(const std::string& what) { recorder_->Add("client", what); }

  // Requests for anything but the site's pages (a browser's first empty
  // page, say) are the engine's business.
  void AddForSite(CefRefPtr<CefRequest> request, const std::string& call) {
    const std::string path =
        SitePathOf(request->GetURL().ToString(), site_url_);
    if (path.empty())
      return;
    recorder_->Add("io",
                   path + " " + call +
                       (CefCurrentlyOn(TID_UI) ? " on the UI thread" : ""));
  }

  const std::shared_ptr<Recorder> recorder_;
  const std::string site_url_;
  const BeforeLoad before_load_;
  int loads_settled_ = 0;
  bool closed_ = false;
  std::mutex mutex_;
  std::vector<CefRefPtr<CefCallback>> held_;

  IMPLEMENT_REFCOUNTING(RequestClient);
};

// One case's window and browser, with the client above.
class Visit {
 public:
  Visit(User& user, BeforeLoad before_load)
      : user_(user),
        recorder_(std::make_shared<Recorder>()),
        client_(new RequestClient(recorder_,
                                  user.SiteUrl(SitePage::kPlain),
                                  before_load)) {}
  Visit(const Visit&) = delete;
  Visit& operator=(const Visit&) = delete;

  ~Visit() {
    client_->ContinueHeld();
    if (window_ && !window_->IsClosed()) {
      window_->Close();
      user_.RunUntil([this] { return client_->closed(); });
    }
  }

  User& user() { return user_; }
  RequestClient& client() { return *client_; }
  Sequence Entries() const { return recorder_->Entries(); }
  void Note(const std::string& what) { recorder_->Add("test", what); }

  // Opens `page` in a window of its own, without waiting.
  void Start(SitePage page) {
    const auto noise = std::make_shared<Recorder>();
    view_ = CefBrowserView::CreateBrowserView(
        client_, user_.SiteUrl(page), CefBrowserSettings(), nullptr, nullptr,
        new RecordingBrowserViewDelegate(noise, "view"));
    window_ = CefWindow::CreateTopLevelWindow(new RecordingWindowDelegate(
        noise, "window", view_, RecordingWindowDelegate::Options()));
  }

  void Load(SitePage page) {
    view_->GetBrowser()->GetMainFrame()->LoadURL(user_.SiteUrl(page));
  }

  // Waits until `count` loads of the main frame have settled in all.
  bool AwaitSettled(int count) {
    if (user_.RunUntil(
            [this, count] { return client_->loads_settled() >= count; })) {
      user_.RunUntilIdle();
      return true;
    }
    Note("gave up waiting for load " + std::to_string(count));
    return false;
  }

  bool Close() {
    window_->Close();
    return user_.RunUntil([this] { return client_->closed(); });
  }

 private:
  User& user_;
  const std::shared_ptr<Recorder> recorder_;
  const CefRefPtr<RequestClient> client_;
  CefRefPtr<CefBrowserView> view_;
  CefRefPtr<CefWindow> window_;
};

// --- Scenarios ---

// Two pages, one after the other: the second page's request carries what
// the client added while the first was shown.
void TwoPages(Visit& visit) {
  visit.Start(SitePage::kPlain);
  if (!visit.AwaitSettled(1))
    return;
  visit.Load(SitePage::kSecond);
  if (!visit.AwaitSettled(2))
    return;
  visit.Note("the second page's request carried \"" +
             visit.user().HeaderSent(SitePage::kSecond, kAddedHeader) + "\"");
  visit.Close();
}

void UnreachablePage(Visit& visit) {
  visit.Start(SitePage::kUnreachable);
  if (visit.AwaitSettled(1))
    visit.Close();
}

// The page waits for the client's answer, however long it takes.
void HeldAnswer(Visit& visit) {
  visit.Start(SitePage::kPlain);
  visit.user().RunUntilIdle();
  visit.Note("settled while held: " +
             std::to_string(visit.client().loads_settled()));
  // WebKit asks again once the page's response is in; each answer lets the
  // load go one step further.
  RequestClient& client = visit.client();
  for (int round = 0; round < 4 && client.loads_settled() == 0; ++round) {
    visit.user().RunUntil(
        [&client] { return client.held() > 0 || client.loads_settled() > 0; });
    client.ContinueHeld();
  }
  if (visit.AwaitSettled(1))
    visit.Close();
}

void CancelledPage(Visit& visit) {
  visit.Start(SitePage::kPlain);
  if (visit.AwaitSettled(1))
    visit.Close();
}

struct Case {
  const char* name;
  BeforeLoad before_load;
  void (*scenario)(Visit&);
  // Entries that start with one of these are compared; the rest are the
  // engine's own.
  std::vector<std::string> watched;
  Sequence expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Case> Cases() {
  const std::vector<std::string> everything = {"io: ", "client: ", "test: "};
  return {
      // Each document's request is put to the handler once, its response
      // once and its end once, in that order and never on the UI thread.
      {"TwoPages",
       BeforeLoad::kContinue,
       TwoPages,
       everything,
       {"io: /plain GetResourceRequestHandler (off the UI thread)",
        "io: /plain OnResourceResponse 200 (off the UI thread)",
        "io: /plain OnResourceLoadComplete success (off the UI thread)",
        "io: /second GetResourceRequestHandler (off the UI thread)",
        "io: /second OnResourceResponse 200 (off the UI thread)",
        "io: /second OnResourceLoadComplete success (off the UI thread)",
        "client: OnLoadEnd 200", "client: OnLoadEnd 200",
        "test: the second page's request carried \"added\""}},
      // No response: the end comes without one, as a failure.
      {"UnreachablePage",
       BeforeLoad::kContinue,
       UnreachablePage,
       everything,
       {"io: /unreachable GetResourceRequestHandler (off the UI thread)",
        "io: /unreachable OnResourceLoadComplete failed (off the UI thread)",
        "client: OnLoadError -102 /unreachable"}},
      {"HeldAnswer",
       BeforeLoad::kHold,
       HeldAnswer,
       {"client: ", "test: "},
       {"test: settled while held: 0", "client: OnLoadEnd 200"}},
      // The page is not shown, and its frame reports the cancel.
      {"CancelledPage",
       BeforeLoad::kCancel,
       CancelledPage,
       {"io: /plain OnResourceLoadComplete", "client: "},
       {"io: /plain OnResourceLoadComplete canceled (off the UI thread)",
        "client: OnLoadError -3 /plain"}},
  };
}

// The entries that start with one of `prefixes`, the IO thread's first:
// each thread's own order counts, not how the two interleave.
Sequence Watched(const Sequence& entries,
                 const std::vector<std::string>& prefixes) {
  Sequence io;
  Sequence rest;
  for (const std::string& entry : entries) {
    for (const std::string& prefix : prefixes) {
      if (entry.starts_with(prefix)) {
        (entry.starts_with("io: ") ? io : rest).push_back(entry);
        break;
      }
    }
  }
  io.insert(io.end(), rest.begin(), rest.end());
  return io;
}

class RequestConformanceTest : public TableTest<Case> {};

TEST_P(RequestConformanceTest, RequestsTakeTheRuntimesWay) {
  Sequence actual;
  {
    Visit visit(*user_, GetParam().before_load);
    GetParam().scenario(visit);
    actual = visit.Entries();
  }
  EXPECT_EQ(Lines(Watched(actual, GetParam().watched)),
            Lines(Watched(GetParam().expected, GetParam().watched)));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         RequestConformanceTest,
                         testing::ValuesIn(Cases()),
                         CaseName());

}  // namespace
