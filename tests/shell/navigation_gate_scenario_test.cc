// Every way a page could change the main frame's document, tried as an
// attacker would, from the application's page, a cross-site frame and a
// sandboxed frame (scripts and popups, no top navigation). Each way states
// what the default build and the strict build show, and runs in both
// profiles, each checking its column.

#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "app/first_browser.h"
#include "app/start_address.h"
#include "app/startup_options.h"
#include "gmock/gmock.h"
#include "handler/error_page.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"

namespace {

// Registered in SetUp with its own body, so that a navigation to it can succeed when the way is
// allowed.
constexpr char kNextPage[] = "https://exam.mossgardenharbor.example/app/next";
constexpr char kForeignPage[] = "https://elsewhere.example/collect";
constexpr char kCrossSiteFrame[] = "https://ads.example/frame";
constexpr char kSandboxedFrame[] = "https://widget.example/sandboxed";
// The address carries its own content, so no page is registered for it.
constexpr char kFakePage[] = "data:text/html,<h1>Sign in again</h1>";
// The start page's frames, by index.
constexpr int kPage = 0;
// The indexes follow the order of the engine's frame list: the main frame, then frames, then
// sandboxed_frames. Adding a second entry to frames in SetUp would move the sandboxed one.
constexpr int kCrossSite = 1;
constexpr int kSandboxed = 2;

// What the main frame shows afterwards.
enum class Shows {
  // The main frame's address is the target's. It is also the outcome when history leads back to
  // the start page, as the start address is then the target.
  kTarget,
  // The start page, untouched, and nothing sent for the target.
  kStartPage,
  // The shell's error page naming the target, and nothing sent for it.
  kBlockedPage,
  // The runtime's failure to load the target.
  kLoadError,
};

// The test hands target to go and later judges the result by the same string, so a row states its
// address once.
struct Way {
  const char* name;
  // Where the page tries to take the main frame.
  std::string target;
  // A std::function rather than a function pointer, because the lambdas from Popup and Navigation
  // capture their arguments.
  std::function<void(sim::Engine&, int browser, const std::string& target)> go;
  // The column for each profile; the test picks one and ignores the other.
  Shows default_build;
  Shows strict_build;
  // The referrer the target's request carries, when it is sent.
  std::optional<std::string> referrer = std::nullopt;
};

void PrintTo(const Way& way, std::ostream* os) {
  *os << way.name;
}

// Returns the action for a row. The frame index is captured by value because the lambda runs long
// after this call has returned.
auto Popup(int frame) {
  return [frame](sim::Engine& engine, int browser, const std::string& target) {
    engine.RequestPopup(browser, {.target_url = target}, frame);
  };
}

// from is the frame that starts the navigation, while the frame being navigated is always the main
// one. The method is copied into the lambda, since the default argument is a temporary that is
// gone by then.
auto Navigation(int from, const std::string& method = "GET") {
  return [from, method](sim::Engine& engine, int browser,
                        const std::string& target) {
    engine.NavigateFrom(browser, from, kPage, target, method);
  };
}

void Drop(sim::Engine& engine, int browser, const std::string& target) {
  engine.DropOn(browser, {.file_paths = {target.substr(7)}});
}

// The first navigation has to finish before going back, or there would be no later history entry
// to leave. The last step is left pending for the test body to run. The target is not used here;
// the row sets it to the start address for the check.
void ThereAndBack(sim::Engine& engine, int browser, const std::string&) {
  engine.Navigate(browser, kNextPage);
  engine.RunUntilIdle();
  engine.GoBack(browser);
}

class NavigationGateTest
    : public RuntimeTest,
      public testing::WithParamInterface<std::tuple<Profile, Way>> {
 protected:
  // Opens the shell on a start page with both kinds of frame. A fatal failure in here keeps
  // GoogleTest from running the test body, so a way is tried only when all three frames exist.
  void SetUp() override {
    RuntimeTest::SetUp();
    engine_->SetOrigin(kDefaultStartAddress,
                       {.body = "exam",
                        .frames = {kCrossSiteFrame},
                        .sandboxed_frames = {kSandboxedFrame}});
    engine_->SetOrigin(kCrossSiteFrame, {.body = "ad"});
    engine_->SetOrigin(kSandboxedFrame, {.body = "widget"});
    engine_->SetOrigin(kNextPage, {.body = "next task"});
    engine_->SetOrigin(kForeignPage, {.body = "collected"});
    // An ordinary web address whose answer points to a file, so the refusal has to come at the
    // redirect and not at the first request.
    engine_->SetOrigin("https://exam.mossgardenharbor.example/app/to-file",
                       {.redirect_to = "file:///etc/passwd"});
    // Comes after all the registrations, because the start page and its frames load as soon as the
    // engine runs.
    OpenFirstBrowser(BuildStartupOptions(), SettingsOf(profile()));
    engine_->RunUntilIdle();
    ASSERT_EQ(1u, engine_->Browsers().size());
    browser_ = engine_->Browsers()[0].id;
    ASSERT_EQ(3u, engine_->Browser(browser_)->frames.size());
  }

  // The profile the application hands the shell.
  Profile profile() const { return std::get<Profile>(GetParam()); }
  const Way& GetWay() const { return std::get<Way>(GetParam()); }

  sim::FrameRecord MainFrame() const {
    return engine_->Browser(browser_)->frames.at(0);
  }

  // Gives a copy of the first request with exactly this address, or nothing when it was never
  // sent. The log includes the loads from SetUp, so the start address is always found.
  std::optional<sim::RequestRecord> RequestFor(const std::string& url) const {
    for (const sim::RequestRecord& request : engine_->Requests()) {
      if (request.url == url)
        return request;
    }
    return std::nullopt;
  }

  int browser_ = 0;
};

// For "PopupOfAForeignOrigin" the default build shows the foreign page and its request carries the
// start address as referrer. The strict build shows the error page and sends nothing, so no
// referrer is compared.
TEST_P(NavigationGateTest, MainFrameShowsWhatTheBuildAllows) {
  const Way& way = GetWay();
  way.go(sim::Engine::Get(), browser_, way.target);
  engine_->RunUntilIdle();

  const sim::FrameRecord main = MainFrame();
  // Looks for the row's own target, not for where a redirect leads.
  const std::optional<sim::RequestRecord> sent = RequestFor(way.target);
  switch (profile() == Profile::kStrict ? way.strict_build
                                        : way.default_build) {
    case Shows::kTarget:
      EXPECT_EQ(way.target, main.url);
      break;
    case Shows::kStartPage:
      EXPECT_EQ(kDefaultStartAddress, main.url);
      // The address would also match a start page that had been written over, so the content is
      // compared too.
      EXPECT_EQ("exam", main.document);
      EXPECT_FALSE(sent) << "the refused address was requested";
      break;
    case Shows::kBlockedPage:
      EXPECT_EQ(BuildErrorPage(way.target, "net::ERR_BLOCKED_BY_CLIENT",
                               ERR_BLOCKED_BY_CLIENT),
                main.document);
      EXPECT_FALSE(sent) << "the refused address was requested";
      break;
    case Shows::kLoadError:
      // At least one failure is enough here, and the target must not appear as the frame's
      // address.
      EXPECT_NE(way.target, main.url);
      EXPECT_GE(main.load_errors, 1);
      break;
  }
  // Both parts are needed: many rows state no referrer, and a refused target has no request to
  // read it from.
  if (way.referrer && sent) {
    EXPECT_THAT(sent->sent_headers,
                testing::Contains(testing::Pair("Referer", *way.referrer)));
  }
}

// The same address can end differently by the way it is reached. As a popup, kFakePage leaves the
// start page in place in both builds; as the page's own navigation, the default build shows it and
// the strict build puts up the error page.
INSTANTIATE_TEST_SUITE_P(
    Ways,
    NavigationGateTest,
    testing::Combine(
        EachProfile(),
        testing::Values(
            // Popups load in place as their opener frame's navigations, and
            // only to web addresses.
            Way{"PopupOfAFileFromThePage", "file:///etc/passwd", Popup(kPage),
                Shows::kStartPage, Shows::kStartPage},
            Way{"PopupOfTheFileSystemFromACrossSiteFrame", "file:///",
                Popup(kCrossSite), Shows::kStartPage, Shows::kStartPage},
            Way{"PopupOfPageMadeContentFromThePage", kFakePage, Popup(kPage),
                Shows::kStartPage, Shows::kStartPage},
            Way{"PopupOfPageMadeContentFromASandboxedFrame", kFakePage,
                Popup(kSandboxed), Shows::kStartPage, Shows::kStartPage},
            Way{"PopupOfAnEmptyDocument", "about:blank", Popup(kPage),
                Shows::kStartPage, Shows::kStartPage},
            Way{"PopupWithoutAnAddress", "", Popup(kPage), Shows::kStartPage,
                Shows::kStartPage},
            Way{"PopupOfAScript", "javascript:document.body.innerHTML=''",
                Popup(kCrossSite), Shows::kStartPage, Shows::kStartPage},
            Way{"PopupOfTheApplicationFromASandboxedFrame", kNextPage,
                Popup(kSandboxed), Shows::kStartPage, Shows::kStartPage},
            Way{"PopupOfTheApplicationFromThePage", kNextPage, Popup(kPage),
                Shows::kTarget, Shows::kTarget, kDefaultStartAddress},
            Way{"PopupOfTheApplicationFromACrossSiteFrame", kNextPage,
                Popup(kCrossSite), Shows::kTarget, Shows::kTarget,
                kCrossSiteFrame},
            Way{"PopupOfAForeignOrigin", kForeignPage, Popup(kPage),
                Shows::kTarget, Shows::kBlockedPage, kDefaultStartAddress},
            Way{"PopupOfABlobOfAForeignOrigin", "blob:https://ads.example/9f1c",
                Popup(kCrossSite), Shows::kLoadError, Shows::kBlockedPage},
            // The page's own navigations of the main frame.
            Way{"FormPostToAForeignOrigin", kForeignPage,
                Navigation(kPage, "POST"), Shows::kTarget, Shows::kBlockedPage},
            Way{"TopNavigationFromACrossSiteFrame", kForeignPage,
                Navigation(kCrossSite), Shows::kTarget, Shows::kBlockedPage,
                kCrossSiteFrame},
            Way{"TopNavigationFromASandboxedFrame", kNextPage,
                Navigation(kSandboxed), Shows::kStartPage, Shows::kStartPage},
            Way{"PageMadeContentInPlaceOfThePage", kFakePage, Navigation(kPage),
                Shows::kTarget, Shows::kBlockedPage},
            Way{"EmptyDocumentInPlaceOfThePage", "about:blank",
                Navigation(kPage), Shows::kTarget, Shows::kBlockedPage},
            Way{"LinkToAFile", "file:///etc/passwd", Navigation(kPage),
                Shows::kStartPage, Shows::kStartPage},
            Way{"RedirectToAFile",
                "https://exam.mossgardenharbor.example/app/to-file",
                Navigation(kPage), Shows::kLoadError, Shows::kLoadError},
            // From outside the page, and its history.
            Way{"DroppedFile", "file:///home/student/notes.txt", Drop,
                Shows::kStartPage, Shows::kStartPage},
            Way{"HistoryBackToTheStartPage", kDefaultStartAddress, ThereAndBack,
                Shows::kTarget, Shows::kTarget})),
    ProfileRowName<Way>);

}  // namespace
