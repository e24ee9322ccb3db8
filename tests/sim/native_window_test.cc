// Browsers with native windows, the Windows calls played on the engine's
// windows, and the runtime style.

#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "include/internal/cef_win_calls.h"
#include "tests/sim/sim_test.h"

namespace {

using testing::ElementsAre;

// Adds to SimTest a way to make a native browser and hand it back at once. Create() uses the
// client's single after_created hook, so it replaces whatever hook a test had set and leaves none
// behind.
class NativeWindowTest : public SimTest {
 protected:
  // Creates a native browser from `info` and returns it once it exists.
  CefRefPtr<CefBrowser> Create(
      const CefWindowInfo& info,
      const CefBrowserSettings& settings = CefBrowserSettings()) {
    CefRefPtr<CefBrowser> browser;
    // The hook writes to the local `browser` by reference, so it must be gone before this function
    // returns.
    client_->after_created = [&](CefRefPtr<CefBrowser> created) {
      browser = created;
    };
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(info, client_, kStartUrl,
                                              settings, nullptr, nullptr));
    // CreateBrowser only queues the work. The hook fires during RunUntilIdle below, and that is
    // what fills `browser`.
    EXPECT_FALSE(browser) << "created before its task ran";
    engine_->RunUntilIdle();
    // A hook left in place would write to a dead local the next time a browser is created.
    client_->after_created = nullptr;
    return browser;
  }
};

TEST_F(NativeWindowTest, BrowserGetsAWindowMadeFromItsWindowInfo) {
  CefWindowInfo info;
  info.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
  info.bounds = CefRect(CW_USEDEFAULT, CW_USEDEFAULT, 640, 480);
  info.window_name = "mossgardenharbor";
  info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
  CefBrowserSettings settings;
  settings.default_encoding = "ISO-8859-1";
  settings.javascript = STATE_DISABLED;
  CefRefPtr<CefBrowser> browser = Create(info, settings);
  // Fatal, because the lines below dereference the browser.
  ASSERT_TRUE(browser);
  // The browser's record keeps the settings it was made with.
  const sim::BrowserRecord record = *engine_->Browser(browser->GetIdentifier());
  EXPECT_EQ(record.settings.default_encoding, settings.default_encoding);
  EXPECT_EQ(record.settings.javascript, STATE_DISABLED);

  const sim::WindowRecord window = *engine_->Window(1);
  EXPECT_FALSE(window.is_views);
  EXPECT_TRUE(window.shown);
  EXPECT_EQ(window.style, info.style);
  // The placeholder position is recorded as it was given, not resolved into real coordinates.
  EXPECT_EQ(window.bounds.x, CW_USEDEFAULT);
  EXPECT_EQ(window.bounds.width, 640);
  EXPECT_EQ(window.window_name, u"mossgardenharbor");
  // The title starts out equal to window_name but is a field of its own, which SetWindowTextW can
  // change later.
  EXPECT_EQ(window.title, u"mossgardenharbor");
  EXPECT_EQ(window.browser_id, browser->GetIdentifier());
  // No browser view stands behind a native browser, so this lookup gives null and the host's
  // handle leads to the window instead.
  EXPECT_EQ(CefBrowserView::GetForBrowser(browser), nullptr);
  EXPECT_EQ(browser->GetHost()->GetWindowHandle(), window.handle);
  EXPECT_EQ(browser->GetHost()->GetRuntimeStyle(), CEF_RUNTIME_STYLE_ALLOY);
}

// The cases share one engine and their order matters: the last repeats the first, to show that the
// override set in the third has been used up. A default style resolves to Chrome, and a forced
// style wins over the one asked for.
TEST_F(NativeWindowTest, RuntimeStyleIsAskedForUnlessForced) {
  struct Case {
    cef_runtime_style_t asked;
    bool force_chrome;
    cef_runtime_style_t expected;
  };
  const Case cases[] = {
      {CEF_RUNTIME_STYLE_ALLOY, false, CEF_RUNTIME_STYLE_ALLOY},
      {CEF_RUNTIME_STYLE_DEFAULT, false, CEF_RUNTIME_STYLE_CHROME},
      {CEF_RUNTIME_STYLE_ALLOY, true, CEF_RUNTIME_STYLE_CHROME},
      // The override was for one browser only.
      {CEF_RUNTIME_STYLE_ALLOY, false, CEF_RUNTIME_STYLE_ALLOY},
  };
  for (const Case& c : cases) {
    // Has to come before Create(), since it applies to the next browser made.
    if (c.force_chrome)
      engine_->ForceNextBrowserRuntimeStyle(CEF_RUNTIME_STYLE_CHROME);
    CefWindowInfo info;
    info.runtime_style = c.asked;
    CefRefPtr<CefBrowser> browser = Create(info);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->GetHost()->GetRuntimeStyle(), c.expected);
  }
}

TEST_F(NativeWindowTest, WindowsCallsActOnlyOnWindowsThatExist) {
  OpenNativeBrowser();
  OpenViewsBrowser();
  // Windows are numbered in the order they were made, so the native one is 1 and the Views one is
  // 2.
  const HWND native = engine_->Window(1)->handle;
  const HWND views = engine_->Window(2)->handle;
  HWND unknown = reinterpret_cast<HWND>(0x1);

  // As in Windows, a nonzero result means success and 0 means failure.
  EXPECT_EQ(SetWindowDisplayAffinity(native, WDA_MONITOR), 1);
  EXPECT_EQ(SetWindowDisplayAffinity(views, WDA_EXCLUDEFROMCAPTURE), 1);
  EXPECT_EQ(SetWindowDisplayAffinity(unknown, WDA_MONITOR), 0);
  EXPECT_EQ(engine_->Window(1)->display_affinity, WDA_MONITOR);
  EXPECT_EQ(engine_->Window(2)->display_affinity, WDA_EXCLUDEFROMCAPTURE);

  // Windows spells UTF-16 code units wchar_t.
  EXPECT_EQ(SetWindowTextW(native, reinterpret_cast<LPCWSTR>(u"Prüfung")), 1);
  EXPECT_EQ(SetWindowTextW(unknown, reinterpret_cast<LPCWSTR>(u"x")), 0);
  EXPECT_EQ(engine_->Window(1)->title, u"Prüfung");
  // The one entry is the successful call: neither the failed text call nor the affinity calls are
  // listed here.
  EXPECT_THAT(engine_->Window(1)->calls, ElementsAre("SetWindowTextW Prüfung"));

  engine_->RequestClose(1);
  engine_->RunUntilIdle();
  // Once the window is destroyed its handle is refused like an unknown one, although its record
  // can still be read.
  EXPECT_EQ(SetWindowDisplayAffinity(native, WDA_NONE), 0);
}

TEST_F(NativeWindowTest, ClosingTheWindowClosesItsBrowser) {
  OpenNativeBrowser();
  engine_->RequestClose(1);
  // RequestClose only queues the close, so nothing is destroyed until the loop has run.
  EXPECT_FALSE(engine_->Window(1)->destroyed);
  engine_->RunUntilIdle();
  // EventsAmong keeps the order of the events, so this also checks that the window goes after
  // DoClose lets it and before OnBeforeClose.
  EXPECT_THAT(EventsAmong({"browser 1 DoClose -> false", "window 1 destroyed",
                           "browser 1 OnBeforeClose"}),
              ElementsAre("browser 1 DoClose -> false", "window 1 destroyed",
                          "browser 1 OnBeforeClose"));
  EXPECT_TRUE(engine_->Window(1)->destroyed);
  EXPECT_TRUE(engine_->Browser(1)->closed);
}

}  // namespace
