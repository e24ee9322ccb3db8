// The order in which the runtime reports navigations and loads, as a table
// of cases run against every engine: each case visits pages of the site
// (site.h) through the runtime interface and the user, and lists every
// load, display, request and life span call its client saw, in order.
// Titles are left out: when a page names itself is the page's business.
// So are sub-frames' loads, which WebKit reports only in part
// (runtime/webkit/README.md).

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "include/cef_parser.h"
#include "tests/conformance/recording.h"
#include "tests/conformance/user.h"

namespace {

using Sequence = std::vector<std::string>;

// An address as the entries show it: its path, or its scheme for one
// without a host.
std::string Shown(const std::string& url) {
  const size_t host = url.find("://");
  if (host == std::string::npos)
    return url.substr(0, url.find(':') + 1);
  const size_t path = url.find('/', host + 3);
  return path == std::string::npos ? "/" : url.substr(path);
}

std::string TransitionName(cef_transition_type_t transition) {
  const unsigned type = transition;
  std::string name;
  switch (type & TT_SOURCE_MASK) {
    case TT_EXPLICIT:
      name = "explicit";
      break;
    case TT_FORM_SUBMIT:
      name = "form";
      break;
    case TT_RELOAD:
      name = "reload";
      break;
    default:
      name = "link";
      break;
  }
  if (type & TT_FORWARD_BACK_FLAG)
    name += "+history";
  return name;
}

// The client of a navigation case: it loads popups in place as the shell
// does, refuses the site's refused page and shows a page of its own for a
// failed load.
class NavigationClient : public CefClient,
                         public CefDisplayHandler,
                         public CefLifeSpanHandler,
                         public CefLoadHandler,
                         public CefRequestHandler {
 public:
  explicit NavigationClient(std::shared_ptr<Recorder> recorder,
                            std::string refused_url)
      : recorder_(std::move(recorder)), refused_url_(std::move(refused_url)) {}

  // How many loads of the main frame have settled.
  int loads_settled() const { return loads_settled_; }
  bool closed() const { return closed_; }

  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  void OnAddressChange(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame,
                       const CefString& url) override {
    Add("OnAddressChange " + Shown(url.ToString()));
  }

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
                     bool* no_javascript_access) override {
    Add("OnBeforePopup " + Shown(target_url.ToString()));
    browser->GetMainFrame()->LoadURL(target_url);
    return true;
  }
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override {
    Add("OnAfterCreated");
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    Add("OnBeforeClose");
    closed_ = true;
  }

  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                            bool isLoading,
                            bool canGoBack,
                            bool canGoForward) override {
    Add(std::string("OnLoadingStateChange ") +
        (isLoading ? "loading" : "settled") + (canGoBack ? " back" : "") +
        (canGoForward ? " forward" : ""));
    if (!isLoading)
      ++loads_settled_;
  }
  void OnLoadStart(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   TransitionType transition_type) override {
    if (frame->IsMain())
      Add("OnLoadStart " + Kind(frame) + " " + TransitionName(transition_type));
  }
  void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                 CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override {
    if (frame->IsMain())
      Add("OnLoadEnd " + Kind(frame) + " " + std::to_string(httpStatusCode));
  }
  void OnLoadError(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode errorCode,
                   const CefString& errorText,
                   const CefString& failedUrl) override {
    if (!frame->IsMain())
      return;
    Add("OnLoadError " + Kind(frame) + " " + std::to_string(errorCode) + " " +
        Shown(failedUrl.ToString()));
    if (errorCode != ERR_ABORTED)
      frame->LoadURL("data:text/html,failed");
  }

  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool user_gesture,
                      bool is_redirect) override {
    const std::string url = request->GetURL().ToString();
    const bool refuse = url == refused_url_;
    if (frame->IsMain())
      Add("OnBeforeBrowse " + Kind(frame) + " " + Shown(url) + " " +
          TransitionName(request->GetTransitionType()) +
          (user_gesture ? " gesture" : "") + (is_redirect ? " redirect" : "") +
          (refuse ? " -> refused" : ""));
    return refuse;
  }

 private:
  static std::string Kind(CefRefPtr<CefFrame> frame) {
    return frame->IsMain() ? "main" : "sub";
  }
  void Add(const std::string& what) { recorder_->Add("client", what); }

  const std::shared_ptr<Recorder> recorder_;
  const std::string refused_url_;
  int loads_settled_ = 0;
  bool closed_ = false;

  IMPLEMENT_REFCOUNTING(NavigationClient);
};

// One case's window and browser, with the client above.
class Visit {
 public:
  explicit Visit(User& user)
      : user_(user),
        recorder_(std::make_shared<Recorder>()),
        client_(new NavigationClient(recorder_,
                                     user.SiteUrl(SitePage::kRefused))) {}
  Visit(const Visit&) = delete;
  Visit& operator=(const Visit&) = delete;

  ~Visit() {
    if (window_ && !window_->IsClosed()) {
      window_->Close();
      user_.RunUntil([this] { return window_->IsClosed(); });
    }
  }

  User& user() { return user_; }
  CefRefPtr<CefBrowser> browser() const {
    return view_ ? view_->GetBrowser() : nullptr;
  }
  Sequence Entries() const { return recorder_->Entries(); }
  void Note(const std::string& what) { recorder_->Add("test", what); }

  // Opens `page` and waits for its load to settle.
  bool Open(SitePage page) {
    const auto noise = std::make_shared<Recorder>();
    view_ = CefBrowserView::CreateBrowserView(
        client_, user_.SiteUrl(page), CefBrowserSettings(), nullptr, nullptr,
        new RecordingBrowserViewDelegate(noise, "view"));
    RecordingWindowDelegate::Options options;
    window_ = CefWindow::CreateTopLevelWindow(
        new RecordingWindowDelegate(noise, "window", view_, options));
    return AwaitSettled(1);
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

  void NoteRequests(SitePage page, const std::string& name) {
    Note(name + " requested " + std::to_string(user_.RequestsFor(page)) +
         " times");
  }

  bool Close() {
    window_->Close();
    return user_.RunUntil([this] { return client_->closed(); });
  }

 private:
  User& user_;
  const std::shared_ptr<Recorder> recorder_;
  const CefRefPtr<NavigationClient> client_;
  CefRefPtr<CefBrowserView> view_;
  CefRefPtr<CefWindow> window_;
};

using Scenario = void (*)(Visit&);

struct Case {
  const char* name;
  Scenario scenario;
  Sequence expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// --- Scenarios ---

void PlainLoad(Visit& visit) {
  if (visit.Open(SitePage::kPlain))
    visit.Close();
}

void FailedLoadShowsTheClientsPage(Visit& visit) {
  // The client's own page settles the second load.
  if (visit.Open(SitePage::kUnreachable) && visit.AwaitSettled(2))
    visit.Close();
}

void RedirectChain(Visit& visit) {
  if (!visit.Open(SitePage::kRedirectFirst))
    return;
  visit.NoteRequests(SitePage::kRedirectSecond, "the second hop");
  visit.Close();
}

void LinkToARefusedPage(Visit& visit) {
  if (!visit.Open(SitePage::kLinkToRefused))
    return;
  visit.user().ClickPage(visit.browser());
  if (!visit.AwaitSettled(2))
    return;
  visit.NoteRequests(SitePage::kRefused, "the refused page");
  visit.Close();
}

void PopupFromThePage(Visit& visit) {
  if (!visit.Open(SitePage::kPopupFromPage))
    return;
  visit.user().ClickPage(visit.browser());
  if (visit.AwaitSettled(2))
    visit.Close();
}

void PopupFromACrossSiteFrame(Visit& visit) {
  if (!visit.Open(SitePage::kPopupFromCrossSiteFrame))
    return;
  visit.user().ClickPage(visit.browser());
  if (visit.AwaitSettled(2))
    visit.Close();
}

void PopupFromASandboxedFrame(Visit& visit) {
  if (!visit.Open(SitePage::kPopupFromSandboxedFrame))
    return;
  visit.user().ClickPage(visit.browser());
  if (!visit.AwaitSettled(2))
    return;
  visit.NoteRequests(SitePage::kSecond, "the popup's page");
  visit.Close();
}

void BackAndForward(Visit& visit) {
  if (!visit.Open(SitePage::kPlain))
    return;
  visit.browser()->GetMainFrame()->LoadURL(
      visit.user().SiteUrl(SitePage::kSecond));
  if (!visit.AwaitSettled(2))
    return;
  visit.browser()->GoBack();
  if (!visit.AwaitSettled(3))
    return;
  visit.browser()->GoForward();
  if (visit.AwaitSettled(4))
    visit.Close();
}

void Reload(Visit& visit) {
  if (!visit.Open(SitePage::kPlain))
    return;
  visit.browser()->Reload();
  if (visit.AwaitSettled(2))
    visit.Close();
}

// --- Expected sequences ---

Sequence Join(std::initializer_list<Sequence> parts) {
  Sequence joined;
  for (const Sequence& part : parts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Sequence Client(std::initializer_list<std::string> calls) {
  Sequence entries;
  for (const std::string& call : calls)
    entries.push_back("client: " + call);
  return entries;
}

// A main-frame load the client let go, from its question to its end.
Sequence Loaded(const std::string& path,
                const std::string& transition,
                const std::string& history_before = "",
                const std::string& history_after = "",
                const std::string& flags = "") {
  return Client({"OnLoadingStateChange loading" + history_before,
                 "OnBeforeBrowse main " + path + " " + transition + flags,
                 "OnAddressChange " + path, "OnLoadStart main " + transition,
                 "OnLoadEnd main 200",
                 "OnLoadingStateChange settled" + history_after});
}

const Sequence kCreated = Client({"OnAfterCreated"});
const Sequence kClosed = Client({"OnBeforeClose"});

std::vector<Case> Cases() {
  return {
      {"PlainLoad", PlainLoad,
       Join({kCreated, Loaded("/plain", "explicit"), kClosed})},
      {"FailedLoadShowsTheClientsPage", FailedLoadShowsTheClientsPage,
       Join({kCreated,
             Client({"OnLoadingStateChange loading",
                     "OnBeforeBrowse main /unreachable explicit",
                     "OnLoadError main -102 /unreachable",
                     "OnLoadingStateChange settled",
                     "OnLoadingStateChange loading",
                     "OnBeforeBrowse main data: explicit",
                     "OnAddressChange data:", "OnLoadStart main explicit",
                     "OnLoadEnd main 200", "OnLoadingStateChange settled"}),
             kClosed})},
      {"RedirectChain", RedirectChain,
       Join({kCreated,
             Client({"OnLoadingStateChange loading",
                     "OnBeforeBrowse main /redirect-first explicit",
                     "OnBeforeBrowse main /redirect-second explicit redirect",
                     "OnBeforeBrowse main /plain explicit redirect",
                     "OnAddressChange /plain", "OnLoadStart main explicit",
                     "OnLoadEnd main 200", "OnLoadingStateChange settled"}),
             {"test: the second hop requested 1 times"},
             kClosed})},
      // Refused before its request left: the server never hears of it.
      {"LinkToARefusedPage", LinkToARefusedPage,
       Join({kCreated,
             Loaded("/link-to-refused", "explicit"),
             Client({"OnLoadingStateChange loading",
                     "OnBeforeBrowse main /refused link gesture -> refused",
                     "OnLoadError main -3 /refused",
                     "OnLoadingStateChange settled"}),
             {"test: the refused page requested 0 times"},
             kClosed})},
      // The popup loads in place as the page's own navigation.
      {"PopupFromThePage", PopupFromThePage,
       Join({kCreated, Loaded("/popup-from-page", "explicit"),
             Client({"OnBeforePopup /second"}),
             Loaded("/second", "link", "", " back", " gesture"), kClosed})},
      // A frame may: its navigation, with the frame as the referrer.
      {"PopupFromACrossSiteFrame", PopupFromACrossSiteFrame,
       Join({kCreated, Loaded("/popup-from-cross-site-frame", "explicit"),
             Client({"OnBeforePopup /second"}),
             Loaded("/second", "link", "", " back", " gesture"), kClosed})},
      // A frame that may not navigate the top frame changes nothing: the
      // runtime refuses the load before the client is asked.
      {"PopupFromASandboxedFrame", PopupFromASandboxedFrame,
       Join({kCreated,
             Loaded("/popup-from-sandboxed-frame", "explicit"),
             Client({"OnBeforePopup /second", "OnLoadingStateChange loading",
                     "OnLoadError main -3 /second",
                     "OnLoadingStateChange settled"}),
             {"test: the popup's page requested 0 times"},
             kClosed})},
      {"BackAndForward", BackAndForward,
       Join({kCreated, Loaded("/plain", "explicit"),
             Loaded("/second", "explicit", "", " back"),
             Loaded("/plain", "link+history", " back", " forward"),
             Loaded("/second", "link+history", " forward", " back"), kClosed})},
      {"Reload", Reload,
       Join({kCreated, Loaded("/plain", "explicit"), Loaded("/plain", "reload"),
             kClosed})},
  };
}

// One entry a line, so that a failure shows the two sequences as a diff.
std::string Lines(const Sequence& sequence) {
  std::string text;
  for (const std::string& entry : sequence)
    text += entry + "\n";
  return text;
}

class NavigationConformanceTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { user_ = StartUser(); }
  void TearDown() override { user_.reset(); }

  std::unique_ptr<User> user_;
};

TEST_P(NavigationConformanceTest, LoadsAreReportedInOrder) {
  Sequence actual;
  {
    Visit visit(*user_);
    GetParam().scenario(visit);
    actual = visit.Entries();
  }
  EXPECT_EQ(Lines(actual), Lines(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         NavigationConformanceTest,
                         testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

}  // namespace
