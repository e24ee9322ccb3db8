// Page loads: the order and threads of the callbacks, requests as sent,
// responses as served, failures, data: URLs and frames.

#include <string>
#include <thread>
#include <utility>

#include "gmock/gmock.h"
#include "include/cef_request.h"
#include "include/cef_response.h"
#include "tests/sim/sim_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr char kLogoUrl[] = "https://start.example/logo.png";

// Describes something for a page to load. By default it is an image without headers of its own;
// headers given here are part of the request before the client sees it.
sim::SubResource Resource(const std::string& url,
                          cef_resource_type_t type = RT_IMAGE,
                          sim::Headers headers = {}) {
  sim::SubResource resource;
  resource.url = url;
  resource.type = type;
  resource.headers = std::move(headers);
  return resource;
}

class LoadingTest : public SimTest {
 protected:
  // Opens a browser whose handler holds its first request's callback, and
  // returns that callback; later requests go on at once.
  CefRefPtr<CefCallback> OpenWithFirstRequestHeld() {
    CefRefPtr<CefCallback> held;
    // The callback is stored in a local variable by reference, so the handler may not outlive this
    // method. Clearing it before the return sees to that, and is also what lets later requests
    // pass. The result is null if no request was made.
    client_->before_resource_load = [&held](CefRefPtr<CefRequest>,
                                            CefRefPtr<CefCallback> callback) {
      held = callback;
      return RV_CONTINUE_ASYNC;
    };
    OpenNativeBrowser();
    client_->before_resource_load = nullptr;
    return held;
  }
};

TEST_F(LoadingTest, RequestCallbacksComeOnTheIoThreadTheRestOnTheUiThread) {
  sim::Page page;
  page.sub_resources = {Resource(kLogoUrl)};
  engine_->SetOrigin(kStartUrl, page);
  // The logo must be served too, or its request would not get the response with status 200 that
  // the list below expects.
  engine_->SetOrigin(kLogoUrl, sim::Page());
  OpenNativeBrowser();

  // The whole sequence is compared, so an extra call fails as much as a missing one. The
  // sub-resource runs its full course between OnLoadStart and OnLoadEnd: the load ends only after
  // what the page needs has been answered.
  EXPECT_THAT(
      client_->Names(),
      ElementsAre("OnAfterCreated",
                  "OnBeforeBrowse https://start.example/ main",
                  "GetResourceRequestHandler https://start.example/ navigation",
                  "OnBeforeResourceLoad https://start.example/",
                  "OnResourceResponse https://start.example/ 200",
                  "OnLoadStart https://start.example/",
                  "GetResourceRequestHandler " + std::string(kLogoUrl) +
                      " sub-resource",
                  "OnBeforeResourceLoad " + std::string(kLogoUrl),
                  "OnResourceResponse " + std::string(kLogoUrl) + " 200",
                  "OnLoadEnd https://start.example/ 200"));
  for (const TestClient::Call& call : client_->Calls()) {
    const bool request_callback =
        call.what.starts_with("GetResourceRequestHandler") ||
        call.what.starts_with("OnBeforeResourceLoad") ||
        call.what.starts_with("OnResourceResponse");
    // Works both ways: a request callback on the UI thread fails, and so does any other call off
    // it.
    EXPECT_EQ(call.on_ui_thread, !request_callback) << call.what;
  }
}

TEST_F(LoadingTest, RequestIsRecordedAsSentInHeaderMapOrder) {
  sim::Page page;
  page.sub_resources = {Resource("https://api.example/data", RT_XHR,
                                 {{"content-id", "own"}, {"X-Page", "1"}})};
  engine_->SetOrigin(kStartUrl, page);
  // Runs for the document as well as for the data request, and adds its header to both. The map
  // holds several entries for a key, so emplace adds beside what is there and replaces nothing.
  client_->before_resource_load = [](CefRefPtr<CefRequest> request,
                                     CefRefPtr<CefCallback>) {
    CefRequest::HeaderMap headers;
    request->GetHeaderMap(headers);
    headers.emplace("Content-Id", "a");
    request->SetHeaderMap(headers);
    return RV_CONTINUE;
  };
  OpenNativeBrowser();

  const std::vector<sim::RequestRecord> requests = engine_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  const sim::RequestRecord& document = requests[0];
  EXPECT_TRUE(document.is_navigation);
  EXPECT_EQ(document.resource_type, RT_MAIN_FRAME);
  EXPECT_TRUE(document.answered);

  const sim::RequestRecord& data = requests[1];
  EXPECT_EQ(data.url, "https://api.example/data");
  EXPECT_EQ(data.method, "GET");
  EXPECT_EQ(data.resource_type, RT_XHR);
  EXPECT_FALSE(data.is_navigation);
  EXPECT_EQ(data.browser_id, 1);
  // The headers before the client's change; sent_headers, checked next, are those after it. The
  // map orders names by character code, capitals before small letters, so "Content-Id" comes
  // second and "content-id" last, as two separate entries.
  EXPECT_THAT(data.built_headers,
              ElementsAre(Pair("Accept", "*/*"), Pair("Referer", kStartUrl),
                          Pair("X-Page", "1"), Pair("content-id", "own")));
  EXPECT_THAT(data.sent_headers,
              ElementsAre(Pair("Accept", "*/*"), Pair("Content-Id", "a"),
                          Pair("Referer", kStartUrl), Pair("X-Page", "1"),
                          Pair("content-id", "own")));
  // No origin serves it.
  EXPECT_FALSE(data.answered);
  EXPECT_EQ(data.error, ERR_NAME_NOT_RESOLVED);
}

TEST_F(LoadingTest, ResponseCarriesTheServersHeadersInMapOrder) {
  sim::Page page;
  page.status = 404;
  // Two entries share a spelling, with b served before a, and a third differs only in case. The
  // map sorts by name but keeps equal names in the order served, so b stays ahead of a, and
  // "content-id" goes after "Set-Cookie".
  page.headers = {{"Content-Id", "b"},
                  {"Set-Cookie", "x"},
                  {"Content-Id", "a"},
                  {"content-id", "c"}};
  engine_->SetOrigin(kStartUrl, page);
  CefResponse::HeaderMap served;
  CefString by_name;
  client_->on_response = [&](CefRefPtr<CefResponse> response) {
    response->GetHeaderMap(served);
    // A lookup by name ignores case, unlike the map's order. Three entries match and the first of
    // them, "b", is returned.
    by_name = response->GetHeaderByName("CONTENT-ID");
  };
  OpenNativeBrowser();

  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [name, value] : served)
    entries.emplace_back(name.ToString(), value.ToString());
  EXPECT_THAT(entries,
              ElementsAre(Pair("Content-Id", "b"), Pair("Content-Id", "a"),
                          Pair("Set-Cookie", "x"), Pair("content-id", "c")));
  EXPECT_EQ(by_name.ToString(), "b");
  // A 404 is still an answer: the load ends with that status and is no load error.
  EXPECT_THAT(client_->Names(),
              testing::Contains("OnLoadEnd https://start.example/ 404"));
}

TEST_F(LoadingTest, FailedLoadReportsItsErrorAndNeverEnds) {
  struct Case {
    const char* url;
    cef_return_value_t before_load;
    const char* expected;
    // Whether the engine lists the request as sent. One that the client cancels beforehand is not
    // listed, though its load still reports an error.
    bool recorded;
  };
  sim::Page refused;
  // A failure left at its defaults is a refused connection, error -102, as the second row expects.
  refused.failure = sim::LoadFailure();
  engine_->SetOrigin("https://refused.example/", refused);
  const Case cases[] = {
      {"https://unknown.example/", RV_CONTINUE,
       "OnLoadError -105 net::ERR_NAME_NOT_RESOLVED https://unknown.example/",
       true},
      {"https://refused.example/", RV_CONTINUE,
       "OnLoadError -102 net::ERR_CONNECTION_REFUSED https://refused.example/",
       true},
      {kStartUrl, RV_CANCEL,
       "OnLoadError -3 net::ERR_ABORTED https://start.example/", false},
  };
  for (const Case& c : cases) {
    client_->before_resource_load = [&c](CefRefPtr<CefRequest>,
                                         CefRefPtr<CefCallback>) {
      return c.before_load;
    };
    // Each row opens another browser while the calls and requests keep adding up, so only those
    // after these sizes belong to the row.
    const size_t calls_before = client_->Names().size();
    const size_t requests_before = engine_->Requests().size();
    OpenNativeBrowser(c.url);
    const std::vector<std::string> names = client_->Names();
    const std::vector<std::string> load_calls(names.begin() + calls_before,
                                              names.end());
    EXPECT_THAT(load_calls, testing::Contains(c.expected));
    // A load that failed before any response must not report a start, an end or a response. The
    // error is its only outcome.
    for (const std::string& call : load_calls) {
      EXPECT_FALSE(call.starts_with("OnLoadStart") ||
                   call.starts_with("OnLoadEnd") ||
                   call.starts_with("OnResourceResponse"))
          << c.url << ": " << call;
    }
    EXPECT_EQ(engine_->Requests().size(),
              requests_before + (c.recorded ? 1 : 0))
        << c.url;
  }
}

TEST_F(LoadingTest, DataUrlLoadsWithoutARequestAndKeepsItsDocument) {
  OpenNativeBrowser();
  // Taken after the start page has loaded, so that its own request is not counted against the
  // data: URLs.
  const size_t requests = engine_->Requests().size();
  struct Case {
    const char* url;
    const char* document;
  };
  // In the first row the percent escapes are undone before the base64: %2B becomes "+", giving
  // PGI+aGk8L2I+, which decodes to <b>hi</b>. In the second, the first plain comma ends the media
  // type, and the escaped %2C is part of the text.
  const Case cases[] = {
      {"data:text/html;base64,PGI%2BaGk8L2I%2B", "<b>hi</b>"},
      {"data:text/plain,a%20b%2Cc", "a b,c"},
  };
  for (const Case& c : cases) {
    engine_->Navigate(1, c.url);
    engine_->RunUntilIdle();
    const sim::FrameRecord main = engine_->Browser(1)->frames[0];
    // The frame keeps the address as it was given, escapes included; only the document is decoded.
    EXPECT_EQ(main.url, c.url);
    EXPECT_EQ(main.document, c.document);
    EXPECT_EQ(client_->Names().back(),
              "OnLoadEnd " + std::string(c.url) + " 200");
  }
  EXPECT_EQ(engine_->Requests().size(), requests);
}

TEST_F(LoadingTest, FailingSubFrameGetsItsOwnErrorAndCanBeReplaced) {
  sim::Page page;
  page.body = "main document";
  page.frames = {"https://ads.example/", "https://frame.example/"};
  engine_->SetOrigin(kStartUrl, page);
  // Only the second frame is served. The address of the first has no origin, which is what makes
  // it fail.
  engine_->SetOrigin("https://frame.example/", sim::Page());
  // Loads a replacement into the frame that failed. A data: URL needs no request and so can't fail
  // to resolve, which would bring this handler back again.
  client_->load_error = [](CefRefPtr<CefFrame> frame, cef_errorcode_t) {
    frame->LoadURL("data:text/html,failed");
  };
  OpenNativeBrowser();

  const std::vector<sim::FrameRecord> frames = engine_->Browser(1)->frames;
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].document, "main document");
  EXPECT_EQ(frames[1].parent, 0);
  EXPECT_EQ(frames[1].document, "failed");
  // The replaced frame has one error and one finished load: the failed attempt counts as an error
  // only, and the end belongs to the data: URL. The main frame and the other frame finish once as
  // well, untouched by the failure.
  EXPECT_EQ(frames[1].load_errors, 1);
  EXPECT_EQ(frames[2].url, "https://frame.example/");
  EXPECT_EQ(frames[2].load_errors, 0);
  for (const sim::FrameRecord& frame : frames)
    EXPECT_EQ(frame.loads_ended, 1) << frame.url;
}

TEST_F(LoadingTest, CancelledLoadEndsWithAborted) {
  OpenNativeBrowser();
  engine_->Navigate(1, "https://start.example/next");
  // Cancelled before the engine has run the navigation to its end, so the new page never takes
  // over and the frame keeps the start page's address.
  engine_->CancelLoad(1);
  engine_->RunUntilIdle();
  EXPECT_EQ(client_->Names().back(),
            "OnLoadError -3 net::ERR_ABORTED https://start.example/next");
  EXPECT_EQ(engine_->Browser(1)->frames[0].url, kStartUrl);
}

TEST_F(LoadingTest, HeldRequestWaitsForItsCallback) {
  CefRefPtr<CefCallback> held = OpenWithFirstRequestHeld();
  ASSERT_TRUE(held);
  // A held request has not been sent, so it is not in the list until the callback lets it go on.
  EXPECT_THAT(engine_->Requests(), IsEmpty());

  // The callback may be answered from any thread. Joining first means that no other thread still
  // uses the pointer when it is cleared on the next line.
  std::thread([&held] { held->Continue(); }).join();
  held = nullptr;
  engine_->RunUntilIdle();
  EXPECT_EQ(engine_->Requests().size(), 1u);
  EXPECT_EQ(client_->Names().back(), "OnLoadEnd https://start.example/ 200");
}

// A handler that keeps the callback and then lets it go without a word
// cancels the request, as an explicit Cancel would: the load ends.
TEST_F(LoadingTest, HeldRequestReleasedUnansweredIsCancelled) {
  CefRefPtr<CefCallback> held = OpenWithFirstRequestHeld();
  ASSERT_TRUE(held);
  // The last reference is dropped on a thread of its own, so the cancelling must work from there
  // too. The fixture's handler was cleared before, and the engine runs only after the join.
  std::thread([&held] { held = nullptr; }).join();
  engine_->RunUntilIdle();
  EXPECT_THAT(engine_->Requests(), IsEmpty());
  EXPECT_EQ(client_->Names().back(),
            "OnLoadError -3 net::ERR_ABORTED https://start.example/");
  // Nothing may be left waiting for an answer that can no longer come.
  EXPECT_FALSE(engine_->Stalled());
}

TEST_F(LoadingTest, TitleComesAfterTheLoadEnds) {
  sim::Page page;
  page.title = "Exam";
  engine_->SetOrigin(kStartUrl, page);
  OpenNativeBrowser();
  engine_->SetTitle(1, "Exam – done");
  const std::vector<std::string> names = client_->Names();
  // The page's own title is reported after its load ends, and a later change is reported in turn.
  // The dash lies outside ASCII, so it also checks the text on its way between UTF-8 here and
  // UTF-16 in the engine's record.
  EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
              ElementsAre("OnLoadEnd https://start.example/ 200",
                          "OnTitleChange Exam", "OnTitleChange Exam – done"));
  EXPECT_EQ(engine_->Browser(1)->title, u"Exam – done");
}

TEST_F(LoadingTest, IdleStepsSeeEveryRequestAnswered) {
  sim::Page page;
  page.sub_resources = {Resource("https://start.example/a.js", RT_SCRIPT),
                        Resource("https://start.example/b.css", RT_STYLESHEET),
                        Resource(kLogoUrl)};
  engine_->SetOrigin("https://start.example/page", page);
  OpenNativeBrowser();
  engine_->WhenIdle(
      [&] { engine_->Navigate(1, "https://start.example/page"); });
  // Steps run in the order given, each when the engine has nothing left to do, so this one sees
  // the navigation begun by the first complete with its sub-resources.
  engine_->WhenIdle([&] {
    // One request for the start page, one for the new page and three for its sub-resources make 5.
    // The main frame has by then finished two loads.
    EXPECT_EQ(engine_->Requests().size(), 5u);
    EXPECT_EQ(engine_->Browser(1)->frames[0].loads_ended, 2);
    // Without this, CefRunMessageLoop below would not return.
    CefQuitMessageLoop();
  });
  CefRunMessageLoop();
  EXPECT_FALSE(engine_->Stalled());
}

}  // namespace
