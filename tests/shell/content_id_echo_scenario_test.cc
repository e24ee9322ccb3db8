// The server-issued "Content-Id" value, taken from responses and echoed on
// every later request of every browser.

#include <set>
#include <string>
#include <vector>

#include "app/first_browser.h"
#include "app/start_address.h"
#include "app/startup_options.h"
#include "handler/simple_handler.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"

namespace {

constexpr char kStartPageImage[] = "https://exam.example/logo.png";
constexpr char kStartPageFrame[] = "https://exam.example/frame";

class ContentIdEchoScenarioTest : public RuntimeTest {
 protected:
  // Opens the shell's browser on a start page that answers with
  // `start_headers` and then loads an image and a sub-frame.
  void OpenShell(sim::Headers start_headers) {
    engine_->SetOrigin(kDefaultStartAddress,
                       {.headers = std::move(start_headers),
                        .sub_resources = {{.url = kStartPageImage}},
                        .frames = {kStartPageFrame}});
    engine_->SetOrigin(kStartPageImage, {.mime_type = "image/png"});
    engine_->SetOrigin(kStartPageFrame, {});
    OpenFirstBrowser(BuildStartupOptions(), SettingsOf(Profile::kDefault));
    engine_->RunUntilIdle();
    ASSERT_EQ(1u, engine_->Browsers().size());
    browser_ = engine_->Browsers()[0].id;
  }

  // A request of the page to `url`, which answers with `response_headers`;
  // returns the request as it was sent.
  sim::RequestRecord Fetch(const std::string& url,
                           sim::Headers response_headers = {},
                           sim::Headers own_headers = {},
                           int browser = 0) {
    engine_->SetOrigin(url, {.headers = std::move(response_headers)});
    engine_->LoadSubResource(
        browser ? browser : browser_,
        {.url = url, .type = RT_XHR, .headers = std::move(own_headers)});
    engine_->RunUntilIdle();
    return Sent(url);
  }

  sim::RequestRecord Sent(const std::string& url) const {
    const std::vector<sim::RequestRecord> requests = engine_->Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
      if (it->url == url)
        return *it;
    }
    ADD_FAILURE() << "no request to " << url;
    return {};
  }

  // The values of the entries named exactly "Content-Id", in order.
  static std::vector<std::string> ContentIds(const sim::RequestRecord& sent) {
    std::vector<std::string> values;
    for (const auto& [name, value] : sent.sent_headers) {
      if (name == "Content-Id")
        values.push_back(value);
    }
    return values;
  }

  using Values = std::vector<std::string>;

  int browser_ = 0;
};

TEST_F(ContentIdEchoScenarioTest, RequestsGoOutAsBuiltUntilAValueArrives) {
  OpenShell({{"Content-Type", "text/html"}});
  Fetch("https://exam.example/a", {{"X-Other", "1"}});
  for (const sim::RequestRecord& sent : engine_->Requests())
    EXPECT_EQ(sent.built_headers, sent.sent_headers) << sent.url;
}

TEST_F(ContentIdEchoScenarioTest, ValueGoesOnEveryLaterRequestOfEveryBrowser) {
  OpenShell({{"Content-Type", "text/html"}, {"Content-Id", "exam-7"}});

  // The start page's own request went out before the value existed; its
  // image and sub-frame came after.
  EXPECT_EQ(Values{}, ContentIds(Sent(kDefaultStartAddress)));
  EXPECT_EQ(Values{"exam-7"}, ContentIds(Sent(kStartPageImage)));
  EXPECT_EQ(Values{"exam-7"}, ContentIds(Sent(kStartPageFrame)));
  EXPECT_EQ(Values{"exam-7"},
            ContentIds(Fetch("https://cdn.other-origin.example/lib.js")));
  EXPECT_EQ(Values{"exam-7"}, ContentIds(Fetch("http://127.0.0.1:8080/api")));

  // A second browser of the same handler.
  CefWindowInfo window_info;
  window_info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
  CefBrowserHost::CreateBrowser(window_info, SimpleHandler::Instance(),
                                "https://second.example/", CefBrowserSettings(),
                                nullptr, nullptr);
  engine_->SetOrigin("https://second.example/", {});
  engine_->RunUntilIdle();
  ASSERT_EQ(2u, engine_->Browsers().size());
  EXPECT_EQ(Values{"exam-7"}, ContentIds(Sent("https://second.example/")));
}

// Each response in turn, and what the request after it carries.
struct EchoStep {
  sim::Headers response_headers;
  std::vector<std::string> next_request_carries;
};

TEST_F(ContentIdEchoScenarioTest, LastResponseWithTheHeaderWins) {
  OpenShell({});
  const std::vector<EchoStep> steps = {
      {{{"Content-Id", "first"}}, {"first"}},
      {{{"Content-Id", "second"}}, {"second"}},
      // Another spelling is another header.
      {{{"content-id", "lower"}}, {"second"}},
      {{{"CONTENT-ID", "upper"}}, {"second"}},
      // A response without the header changes nothing.
      {{{"X-Other", "1"}}, {"second"}},
      // An empty value stops the echo...
      {{{"Content-Id", ""}}, {}},
      {{{"X-Other", "2"}}, {}},
      // ...until a value comes again.
      {{{"Content-Id", "third"}}, {"third"}},
      // Of two entries, the first the server listed.
      {{{"Content-Id", "fourth"}, {"Content-Id", "fifth"}}, {"fourth"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string step = std::to_string(i);
    Fetch("https://exam.example/respond/" + step, steps[i].response_headers);
    EXPECT_EQ(steps[i].next_request_carries,
              ContentIds(Fetch("https://exam.example/after/" + step)))
        << "after step " << i;
  }
}

TEST_F(ContentIdEchoScenarioTest, PagesOwnEntryStaysAndOursFollowsIt) {
  OpenShell({{"Content-Id", "server"}});
  const sim::RequestRecord sent =
      Fetch("https://exam.example/own", {}, {{"Content-Id", "page"}});
  EXPECT_EQ((Values{"page", "server"}), ContentIds(sent));
}

TEST_F(ContentIdEchoScenarioTest, NonAsciiValueComesBackUnchanged) {
  const std::string value = "Prüfung-ß-試験-\U0001F600";
  OpenShell({{"Content-Id", value}});
  EXPECT_EQ(Values{value}, ContentIds(Fetch("https://exam.example/next")));
}

TEST_F(ContentIdEchoScenarioTest, RequestsAlreadySentKeepTheirHeaders) {
  OpenShell({});
  const sim::RequestRecord before = Fetch("https://exam.example/before");
  Fetch("https://exam.example/issuer", {{"Content-Id", "late"}});
  EXPECT_EQ(Values{}, ContentIds(Sent("https://exam.example/before")));
  EXPECT_EQ(before.sent_headers,
            Sent("https://exam.example/before").sent_headers);
}

// Requests of several browsers in flight at once: the value moves between the
// UI thread's pages and the IO thread's handler calls (run under the thread
// sanitizer to check that only the IO thread touches it).
TEST_F(ContentIdEchoScenarioTest, ManyBrowsersInFlightShareOneValue) {
  OpenShell({{"Content-Id", "v-start"}});
  for (int i = 0; i < 2; ++i) {
    CefWindowInfo window_info;
    window_info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
    CefBrowserHost::CreateBrowser(window_info, SimpleHandler::Instance(),
                                  kDefaultStartAddress, CefBrowserSettings(),
                                  nullptr, nullptr);
  }
  engine_->RunUntilIdle();
  ASSERT_EQ(3u, engine_->Browsers().size());

  std::set<std::string> issued = {"v-start"};
  for (int round = 0; round < 40; ++round) {
    for (const sim::BrowserRecord& browser : engine_->Browsers()) {
      const std::string value =
          "v-" + std::to_string(browser.id) + "-" + std::to_string(round);
      const std::string url = "https://exam.example/burst/" + value;
      issued.insert(value);
      engine_->SetOrigin(url, {.headers = {{"Content-Id", value}}});
      engine_->LoadSubResource(browser.id, {.url = url, .type = RT_XHR});
    }
  }
  engine_->RunUntilIdle();

  for (const sim::RequestRecord& sent : engine_->Requests()) {
    if (sent.url == kDefaultStartAddress && sent.browser_id == browser_)
      continue;
    const Values values = ContentIds(sent);
    ASSERT_EQ(1u, values.size()) << sent.url;
    EXPECT_EQ(1u, issued.count(values[0])) << sent.url;
  }
}

TEST(ContentIdEchoTest, NeverHoldsALoadBack) {
  CefRefPtr<SimpleHandler> handler(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  CefRefPtr<CefRequest> request = CefRequest::Create();
  EXPECT_EQ(RV_CONTINUE,
            handler->OnBeforeResourceLoad(nullptr, nullptr, request, nullptr));

  CefRefPtr<CefResponse> response = CefResponse::Create();
  response->SetHeaderMap({{"Content-Id", "v"}});
  EXPECT_FALSE(
      handler->OnResourceResponse(nullptr, nullptr, request, response));
  EXPECT_EQ(RV_CONTINUE,
            handler->OnBeforeResourceLoad(nullptr, nullptr, request, nullptr));
  EXPECT_EQ(CefString("v"), request->GetHeaderByName("Content-Id"));
}

TEST(ContentIdEchoTest, HandlesEveryRequestItself) {
  CefRefPtr<SimpleHandler> handler(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  bool disable_default_handling = true;
  CefRefPtr<CefResourceRequestHandler> resource_handler =
      handler->GetResourceRequestHandler(nullptr, nullptr, nullptr, false,
                                         false, "", disable_default_handling);
  EXPECT_EQ(static_cast<CefResourceRequestHandler*>(handler.get()),
            resource_handler.get());
  EXPECT_TRUE(disable_default_handling);
}

}  // namespace
