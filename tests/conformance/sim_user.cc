// The conformance cases' user on the sim engine: a fresh engine per case,
// initialised on the test's own thread and driven through its control API.

#include <memory>
#include <string>
#include <vector>

#include "cef_sim.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"
#include "include/internal/cef_keyboard_codes.h"
#include "tests/conformance/recording.h"
#include "tests/conformance/user.h"

namespace {

constexpr char kPageUrl[] = "https://page.example/";
constexpr char kPopupUrl[] = "https://popup.example/";
constexpr char kSite[] = "https://site.example";
// The frames' pages, of another origin than the site's.
constexpr char kSandboxedFrameUrl[] = "https://frames.example/sandboxed";
constexpr char kCrossSiteFrameUrl[] = "https://frames.example/opener";

// What a key is on a US keyboard: its code, the character it types and the
// flag it holds down while pressed.
struct KeyFacts {
  int windows_key_code;
  char16_t character;
  uint32_t own_modifier;
};

KeyFacts FactsOf(UserKey key) {
  switch (key) {
    case UserKey::kA:
      return {VKEY_A, u'a', EVENTFLAG_NONE};
    case UserKey::kS:
      return {VKEY_S, u's', EVENTFLAG_NONE};
    case UserKey::kF9:
      return {VKEY_F9, 0, EVENTFLAG_NONE};
    case UserKey::kControl:
      return {VKEY_CONTROL, 0, EVENTFLAG_CONTROL_DOWN};
  }
  return {};
}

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
    engine_->SetOrigin(SiteUrl(SitePage::kStalls), {.stalls = true});
    engine_->SetOrigin(SiteUrl(SitePage::kAsksBeforeLeaving),
                       {.holds_close = true});
  }

  ~SimUser() override {
    if (engine_->IsInitialized())
      ShutDownRuntime();
  }

  void ShutDownRuntime() override {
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

  std::string HeaderSent(SitePage page, const std::string& name) override {
    std::string value;
    for (const sim::RequestRecord& request : engine_->Requests()) {
      if (request.url != SiteUrl(page))
        continue;
      value.clear();
      for (const auto& [header, header_value] : request.sent_headers) {
        if (header == name)
          value = header_value;
      }
    }
    return value;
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
    } else if (shown == SiteUrl(SitePage::kAsksBeforeLeaving)) {
      // The sim's page holds a close without the user's click.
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

  // As the window system reports them: a modifier key's press holds its
  // flag already, its release no longer.
  void PressKey(CefRefPtr<CefBrowser> browser, UserKey key) override {
    const KeyFacts facts = FactsOf(key);
    held_modifiers_ |= facts.own_modifier;
    SendKey(browser, KEYEVENT_RAWKEYDOWN, facts);
  }

  void ReleaseKey(CefRefPtr<CefBrowser> browser, UserKey key) override {
    const KeyFacts facts = FactsOf(key);
    held_modifiers_ &= ~facts.own_modifier;
    SendKey(browser, KEYEVENT_KEYUP, facts);
  }

  void EndPageProcess(CefRefPtr<CefBrowser> browser) override {
    engine_->TerminateRenderProcess(browser->GetIdentifier(),
                                    TS_PROCESS_WAS_KILLED);
  }

 private:
  void SendKey(CefRefPtr<CefBrowser> browser,
               cef_key_event_type_t type,
               const KeyFacts& facts) {
    CefKeyEvent event;
    event.type = type;
    event.windows_key_code = facts.windows_key_code;
    event.native_key_code = facts.windows_key_code;
    event.modifiers = held_modifiers_;
    event.character = facts.character;
    event.unmodified_character = facts.character;
    engine_->PressKey(browser->GetIdentifier(), event);
    engine_->RunUntilIdle();
  }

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
  uint32_t held_modifiers_ = EVENTFLAG_NONE;
};

}  // namespace

std::unique_ptr<User> StartUser() {
  return std::make_unique<SimUser>();
}
