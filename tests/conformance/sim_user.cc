// The conformance cases' user on the sim engine: a fresh engine per case,
// initialised on the test's own thread and driven through its control API.

#include <memory>
#include <string>
#include <vector>

#include "cef_sim.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"
#include "tests/conformance/recording.h"
#include "tests/conformance/user.h"

namespace {

constexpr char kPageUrl[] = "https://page.example/";
constexpr char kPopupUrl[] = "https://popup.example/";
constexpr char kSite[] = "https://site.example";
// The frames' pages, of another origin than the site's.
constexpr char kSandboxedFrameUrl[] = "https://frames.example/sandboxed";
constexpr char kCrossSiteFrameUrl[] = "https://frames.example/opener";

class SimUser : public User {
 public:
  SimUser() {
    EXPECT_TRUE(
        CefInitialize(CefMainArgs(), CefSettings(), ConformanceApp(), nullptr));
    engine_->SetOrigin(kPageUrl, sim::Page());
    engine_->SetOrigin(kPopupUrl, sim::Page());
    for (SitePage page :
         {SitePage::kPlain, SitePage::kSecond, SitePage::kRefused,
          SitePage::kLinkToRefused, SitePage::kPopupFromPage}) {
      engine_->SetOrigin(SiteUrl(page), sim::Page());
    }
    engine_->SetOrigin(SiteUrl(SitePage::kRedirectFirst),
                       {.redirect_to = SiteUrl(SitePage::kRedirectSecond)});
    engine_->SetOrigin(SiteUrl(SitePage::kRedirectSecond),
                       {.redirect_to = SiteUrl(SitePage::kPlain)});
    engine_->SetOrigin(SiteUrl(SitePage::kUnreachable),
                       {.failure = sim::LoadFailure()});
    engine_->SetOrigin(SiteUrl(SitePage::kPopupFromSandboxedFrame),
                       {.sandboxed_frames = {kSandboxedFrameUrl}});
    engine_->SetOrigin(kSandboxedFrameUrl, sim::Page());
    engine_->SetOrigin(SiteUrl(SitePage::kPopupFromCrossSiteFrame),
                       {.frames = {kCrossSiteFrameUrl}});
    engine_->SetOrigin(kCrossSiteFrameUrl, sim::Page());
  }

  ~SimUser() override {
    if (!engine_->IsInitialized())
      return;
    CefShutdown();
    // Every object the runtime handed out came back, and the engine saw
    // no misuse of its interface.
    EXPECT_EQ(engine_->LeaksAtShutdown(), std::vector<std::string>());
    EXPECT_EQ(engine_->Failures(), std::vector<std::string>());
  }

  std::string PageUrl() const override { return kPageUrl; }

  std::string SiteUrl(SitePage page) const override {
    return std::string(kSite) + SitePath(page);
  }

  int RequestsFor(SitePage page) override {
    int count = 0;
    for (const sim::RequestRecord& request : engine_->Requests())
      count += request.url == SiteUrl(page);
    return count;
  }

  // What each page of the site does with a click, as its markup would.
  void ClickPage(CefRefPtr<CefBrowser> browser) override {
    const int id = browser->GetIdentifier();
    const std::string shown = browser->GetMainFrame()->GetURL().ToString();
    if (shown == SiteUrl(SitePage::kLinkToRefused)) {
      engine_->NavigateFrom(id, 0, 0, SiteUrl(SitePage::kRefused));
    } else if (shown == SiteUrl(SitePage::kPopupFromPage)) {
      engine_->RequestPopup(id, {.target_url = SiteUrl(SitePage::kSecond),
                                 .disposition = CEF_WOD_NEW_POPUP});
    } else if (shown == SiteUrl(SitePage::kPopupFromSandboxedFrame) ||
               shown == SiteUrl(SitePage::kPopupFromCrossSiteFrame)) {
      // The frame covers the page: the click lands in it.
      engine_->RequestPopup(id,
                            {.target_url = SiteUrl(SitePage::kSecond),
                             .disposition = CEF_WOD_NEW_POPUP},
                            /*frame=*/1);
    } else {
      ADD_FAILURE() << "no click behaviour for " << shown;
    }
  }

  void RunUntilIdle() override { engine_->RunUntilIdle(); }

  // The sim is deterministic: what has not happened once it is idle never
  // will without the user.
  bool RunUntil(const std::function<bool()>& done) override {
    engine_->RunUntilIdle();
    return done();
  }

  void ClickCloseButton(CefRefPtr<CefWindow> window) override {
    for (const sim::WindowRecord& record : engine_->Windows()) {
      if (record.handle == window->GetWindowHandle() && !record.destroyed) {
        engine_->RequestClose(record.id);
        return;
      }
    }
    ADD_FAILURE() << "no open sim window has the window's handle";
  }

  void ClickForPopup(CefRefPtr<CefBrowser> browser) override {
    sim::PopupRequest popup;
    popup.target_url = kPopupUrl;
    popup.disposition = CEF_WOD_NEW_POPUP;
    engine_->RequestPopup(browser->GetIdentifier(), popup);
  }

  void RightClick(CefRefPtr<CefBrowser> browser) override {
    menus_before_click_ = RuntimeMenusShown();
    engine_->RightClickOn(browser->GetIdentifier(), sim::RightClick());
  }

  // The sim's user closes the runtime's menu without choosing the moment
  // it shows; all that is left is to tell whether one showed.
  bool DismissMenu(CefRefPtr<CefBrowser> browser) override {
    return RuntimeMenusShown() > menus_before_click_;
  }

 private:
  size_t RuntimeMenusShown() const {
    size_t count = 0;
    for (const sim::MenuRecord& menu : engine_->MenusShown()) {
      if (!menu.shown_by_client)
        ++count;
    }
    return count;
  }

  sim::ScopedEngine engine_;
  size_t menus_before_click_ = 0;
};

}  // namespace

std::unique_ptr<User> StartUser() {
  return std::make_unique<SimUser>();
}
