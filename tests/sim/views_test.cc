// Views windows and browser views: creation order, the close protocol and
// popups.

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "gmock/gmock.h"
#include "tests/sim/environment.h"
#include "tests/sim/sim_test.h"

namespace {

using testing::ElementsAre;

using ViewsTest = SimTest;

// The tests drive a simulated engine: they open a Views browser, ask for a close, a popup or a
// window manager's change, run the queued tasks, and compare what the engine, the client and the
// delegates recorded. Windows and browsers are numbered from 1 as they are made. Queued work waits
// for RunUntilIdle or the message loop, which is why checks before and after it differ. Popup
// builds the request a page would make, by default for a foreground tab opened with a user
// gesture.
sim::PopupRequest Popup(
    const std::string& url,
    cef_window_open_disposition_t disposition = CEF_WOD_NEW_FOREGROUND_TAB,
    bool user_gesture = true) {
  sim::PopupRequest popup;
  popup.target_url = url;
  popup.disposition = disposition;
  popup.user_gesture = user_gesture;
  return popup;
}

TEST_F(ViewsTest, WindowAsksItsDelegateInTheRuntimesOrder) {
  CefRefPtr<TestBrowserViewDelegate> view_delegate =
      new TestBrowserViewDelegate();
  CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
      client_, kStartUrl, CefBrowserSettings(), nullptr, nullptr,
      view_delegate);
  EXPECT_EQ(view->GetRuntimeStyle(), CEF_RUNTIME_STYLE_ALLOY);
  EXPECT_EQ(view->GetWindow(), nullptr);

  CefRefPtr<TestWindowDelegate> delegate =
      new TestWindowDelegate(view, CefSize(640, 480));
  CefRefPtr<CefWindow> window = CefWindow::CreateTopLevelWindow(delegate);
  // The delegate has been asked everything by the time CreateTopLevelWindow returns; no task has
  // to run for it.
  EXPECT_THAT(delegate->calls,
              ElementsAre("GetWindowRuntimeStyle", "GetInitialShowState",
                          "GetPreferredSize", "OnWindowCreated"));
  // A copy of the record as it stands now, so what the engine changes later does not show in it.
  const sim::WindowRecord record = *engine_->Window(1);
  EXPECT_THAT(record.calls,
              ElementsAre("Maximize", "AddChildView", "Show", "RequestFocus"));
  EXPECT_TRUE(record.shown);
  EXPECT_TRUE(record.maximized);
  // The bounds keep the preferred 640 by 480 although the window is maximised, as that state is a
  // flag of its own.
  EXPECT_EQ(record.bounds.width, 640);
  EXPECT_EQ(record.bounds.height, 480);
  EXPECT_EQ(record.runtime_style, CEF_RUNTIME_STYLE_ALLOY);
  EXPECT_EQ(view->GetWindow(), window);

  // The browser comes from a task of its own, once the view is in.
  EXPECT_EQ(view->GetBrowser(), nullptr);
  engine_->RunUntilIdle();
  CefRefPtr<CefBrowser> browser = view->GetBrowser();
  ASSERT_TRUE(browser);
  // Only the order of these three events is compared, so others may fall between them.
  EXPECT_THAT(
      EventsAmong({"browser 1 OnAfterCreated", "browser 1 OnBrowserCreated",
                   "browser 1 frame 0 OnLoadStart " + std::string(kStartUrl)}),
      ElementsAre("browser 1 OnAfterCreated", "browser 1 OnBrowserCreated",
                  "browser 1 frame 0 OnLoadStart " + std::string(kStartUrl)));
  EXPECT_EQ(CefBrowserView::GetForBrowser(browser), view);
  EXPECT_EQ(browser->GetHost()->GetWindowHandle(), record.handle);
  EXPECT_EQ(browser->GetHost()->GetRuntimeStyle(), CEF_RUNTIME_STYLE_ALLOY);
  // The view asked for focus before it had a browser, so the runtime has to pass that focus on
  // once the browser exists.
  EXPECT_EQ(engine_->FocusedBrowser(), browser->GetIdentifier());
}

// Each case starts with a window shown maximised, applies the client's call if there is one, then
// the window manager's change, and compares the state once the engine is idle.
struct WindowManagerCase {
  // Also names the test, so it must be unique and made of letters, digits and underscores.
  const char* name;
  bool can_maximize;
  bool can_minimize;
  // The client's own call after showing the window maximised: "Restore",
  // "Minimize", or none.
  const char* client_call;
  cef_show_state_t window_manager_sets;
  // How the window is left: "maximised", "minimised" or "restored".
  const char* left;
};

// googletest finds this by argument-dependent lookup, so it stays in the struct's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const WindowManagerCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowManagerTest
    : public SimTest,
      public testing::WithParamInterface<WindowManagerCase> {};

TEST_P(WindowManagerTest, RuntimePutsBackOnlyWhatTheDelegateRefused) {
  const WindowManagerCase& c = GetParam();
  CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
      client_, kStartUrl, CefBrowserSettings(), nullptr, nullptr, nullptr);
  CefRefPtr<TestWindowDelegate> delegate = new TestWindowDelegate(view);
  // Set before the window is created, so that the first question already gets the case's answer.
  delegate->can_maximize = c.can_maximize;
  delegate->can_minimize = c.can_minimize;
  CefRefPtr<CefWindow> window = CefWindow::CreateTopLevelWindow(delegate);
  // Settles the opening first, so the calls below meet a finished window with its browser.
  engine_->RunUntilIdle();
  if (std::string(c.client_call) == "Restore")
    window->Restore();
  else if (std::string(c.client_call) == "Minimize")
    window->Minimize();
  // Changes the state from outside, without a call by the client. The runtime's answer to it is
  // awaited in the next run.
  engine_->WindowManagerSets(1, c.window_manager_sets);
  engine_->RunUntilIdle();
  const sim::WindowRecord record = *engine_->Window(1);
  // Minimised is tested first because a window can be minimised and still be marked maximised.
  const std::string left = record.minimized   ? "minimised"
                           : record.maximized ? "maximised"
                                              : "restored";
  EXPECT_EQ(c.left, left);
  EXPECT_TRUE(record.shown);
}

// Take RefusedMinimiseOfARestoredWindow: the window opens maximised, the client restores it, the
// manager minimises it, and since can_minimize is false the runtime brings it back. It ends
// restored, not maximised as it was opened, because the client's last call decides.
INSTANTIATE_TEST_SUITE_P(
    Views,
    WindowManagerTest,
    testing::Values(
        WindowManagerCase{"AllowedMinimise", true, true, "",
                          CEF_SHOW_STATE_MINIMIZED, "minimised"},
        WindowManagerCase{"RefusedMinimise", true, false, "",
                          CEF_SHOW_STATE_MINIMIZED, "maximised"},
        // Minimising is the manager's; maximising stays allowed.
        WindowManagerCase{"RefusedMinimiseAllowedUnmaximise", true, false, "",
                          CEF_SHOW_STATE_NORMAL, "restored"},
        WindowManagerCase{"AllowedUnmaximise", true, true, "",
                          CEF_SHOW_STATE_NORMAL, "restored"},
        WindowManagerCase{"RefusedUnmaximise", false, true, "",
                          CEF_SHOW_STATE_NORMAL, "maximised"},
        // Maximising a window its client restored is refused as well.
        WindowManagerCase{"RefusedMaximise", false, true, "Restore",
                          CEF_SHOW_STATE_MAXIMIZED, "restored"},
        // A refused minimise brings back the client's own state.
        WindowManagerCase{"RefusedMinimiseOfARestoredWindow", false, false,
                          "Restore", CEF_SHOW_STATE_MINIMIZED, "restored"},
        // The client's own calls are never refused.
        WindowManagerCase{"ClientMinimisesItself", false, false, "Minimize",
                          CEF_SHOW_STATE_MINIMIZED, "minimised"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ViewsTest, WindowClosesOnlyAfterItsBrowserHasClosed) {
  OpenViewsBrowser();
  CefRefPtr<CefBrowser> browser = window_delegate_->view()->GetBrowser();
  // CanClose passes the request to TryCloseBrowser, which starts the browser's close and returns
  // false, so the window stays for now.
  engine_->RequestClose(1);
  EXPECT_THAT(window_delegate_->calls.back(), "CanClose false");
  EXPECT_FALSE(engine_->Window(1)->destroyed);
  // Still pending until its task has run.
  EXPECT_FALSE(browser->GetHost()->TryCloseBrowser());
  // Drops the test's own reference, so that it does not keep the browser alive through the close.
  browser = nullptr;

  engine_->RunUntilIdle();
  // The window is asked twice. DoClose returning false lets the close go on, and the second
  // question gets true. The browser goes before OnWindowDestroyed, so the delegate still holds the
  // view at that point.
  EXPECT_THAT(
      EventsAmong({"window 1 CanClose -> false", "browser 1 DoClose -> false",
                   "window 1 CanClose -> true", "window 1 OnWindowClosing",
                   "browser 1 OnBrowserDestroyed", "browser 1 OnBeforeClose",
                   "window 1 OnWindowDestroyed"}),
      ElementsAre("window 1 CanClose -> false", "browser 1 DoClose -> false",
                  "window 1 CanClose -> true", "window 1 OnWindowClosing",
                  "browser 1 OnBrowserDestroyed", "browser 1 OnBeforeClose",
                  "window 1 OnWindowDestroyed"));
  EXPECT_TRUE(engine_->Window(1)->destroyed);
  EXPECT_TRUE(engine_->Browser(1)->closed);
  // The runtime let go of the delegate with the window.
  EXPECT_TRUE(window_delegate_->HasOneRef());
}

// IsValid is for any thread: one that asks while the browser closes sees it
// valid until OnBeforeClose has returned, then never again (the thread
// sanitizer build also sees that the reads race with no write).
TEST_F(ViewsTest, BrowserValidityIsReadableFromAnyThreadWhileItCloses) {
  OpenViewsBrowser();
  // Held until the end, so the reader has a live object to ask even after the browser has closed.
  CefRefPtr<CefBrowser> browser = window_delegate_->view()->GetBrowser();
  std::atomic<bool> closed{false};
  std::atomic<bool> valid_after_close{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!closed) {
      browser->IsValid();
      ++reads;
    }
    // The main thread sets closed only after the engine has gone idle, so this read comes after
    // OnBeforeClose and has to give false.
    valid_after_close = browser->IsValid();
  });
  // The reader is under way before the close starts.
  while (reads == 0)
    std::this_thread::yield();
  engine_->RequestClose(1);
  engine_->RunUntilIdle();
  EXPECT_TRUE(engine_->Browser(1)->closed);
  closed = true;
  // The reader must be finished before its result is read: valid_after_close starts as false and
  // would pass the check without having been written.
  reader.join();
  EXPECT_FALSE(valid_after_close);
  EXPECT_FALSE(browser->IsValid());
}

TEST_F(ViewsTest, ClientThatTakesTheCloseOnClosesTheWindowItself) {
  client_->do_close = true;
  OpenViewsBrowser();
  engine_->RequestClose(1);
  // All tasks have run, yet nothing closes: DoClose answered true, and the runtime leaves the rest
  // to the client.
  engine_->RunUntilIdle();
  EXPECT_FALSE(engine_->Window(1)->destroyed);
  EXPECT_FALSE(engine_->Browser(1)->closed);

  // This close completes within the call, so both checks below hold without another run of the
  // engine.
  window_delegate_->view()->GetWindow()->Close();
  EXPECT_TRUE(engine_->Window(1)->destroyed);
  EXPECT_TRUE(engine_->Browser(1)->closed);
}

TEST_F(ViewsTest, PopupViewGetsTheRuntimesWindowUnlessTheDelegatePlacesIt) {
  engine_->SetOrigin("https://popup.example/", sim::Page());
  OpenViewsBrowser();
  // False comes first, so browser 2 gets the runtime's window and browser 3 the one the delegate
  // makes.
  for (bool place : {false, true}) {
    view_delegate_->place_popups = place;
    // Emptied each round so that the whole list can be compared; the opener's own OnBrowserCreated
    // would otherwise stand first.
    view_delegate_->calls.clear();
    engine_->RequestPopup(1, Popup("https://popup.example/"));
    engine_->RunUntilIdle();
    EXPECT_THAT(view_delegate_->calls,
                ElementsAre("GetDelegateForPopupBrowserView",
                            "OnPopupBrowserViewCreated", "OnBrowserCreated"));
  }
  // The opener and two popups make three of each. These stop the test on failure because the loop
  // below dereferences records 2 and 3.
  ASSERT_EQ(engine_->Browsers().size(), 3u);
  ASSERT_EQ(engine_->Windows().size(), 3u);
  for (int popup : {2, 3}) {
    const sim::BrowserRecord record = *engine_->Browser(popup);
    EXPECT_TRUE(record.is_popup);
    EXPECT_EQ(record.opener_id, 1);
    // Popup 2 sits in window 2 and popup 3 in window 3, whichever side created the window.
    EXPECT_EQ(record.window_id, popup);
    EXPECT_EQ(record.frames[0].url, "https://popup.example/");
    EXPECT_TRUE(engine_->Window(popup)->shown);
  }
}

TEST_F(ViewsTest, CancelledPopupMakesNoBrowserWhateverFrameAskedForIt) {
  sim::Page page;
  // The start page holds one sub frame, whose own page asks for a popup without a gesture as it
  // loads.
  page.frames = {"https://frame.example/"};
  engine_->SetOrigin(kStartUrl, page);
  sim::Page frame_page;
  frame_page.popups = {Popup("https://popup.example/", CEF_WOD_NEW_POPUP,
                             /*user_gesture=*/false)};
  engine_->SetOrigin("https://frame.example/", frame_page);
  // Has to be set before the browser opens, since the sub frame's request comes during the load.
  client_->cancel_popups = true;

  OpenViewsBrowser();
  engine_->RequestPopup(1, Popup("https://popup.example/"));
  engine_->RunUntilIdle();
  std::vector<std::string> popups;
  for (const std::string& call : client_->Names()) {
    if (call.starts_with("OnBeforePopup"))
      popups.push_back(call);
  }
  // Dispositions are recorded as numbers: 5 is the CEF_WOD_NEW_POPUP of the frame's page, 3 the
  // foreground tab that Popup uses by default. The sub frame's request is first because it came
  // with the load.
  EXPECT_THAT(popups,
              ElementsAre("OnBeforePopup https://popup.example/ from sub "
                          "frame, disposition 5, no gesture",
                          "OnBeforePopup https://popup.example/ from main "
                          "frame, disposition 3, gesture"));
  EXPECT_EQ(engine_->Browsers().size(), 1u);
  // The client's refusal comes before the view delegate is asked, so neither popup call is in the
  // list.
  EXPECT_THAT(view_delegate_->calls, ElementsAre("OnBrowserCreated"));
}

TEST_F(ViewsTest, AutocloseClosesEveryWindowAsAUserWould) {
  // The runtime is started again because the variable has to be set when CefInitialize runs.
  CefShutdown();
  setenv("TESSERA_SIM_AUTOCLOSE", "1", 1);
  ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  // Removed at once, so that later tests in this process start without it.
  unsetenv("TESSERA_SIM_AUTOCLOSE");
  // CefRunMessageLoop returns only after a quit, and the browser's end is the moment for it.
  client_->before_close = [](CefRefPtr<CefBrowser>) { CefQuitMessageLoop(); };
  OpenViewsBrowser();
  CefRunMessageLoop();
  EXPECT_FALSE(engine_->Stalled());
  EXPECT_TRUE(engine_->Window(1)->destroyed);
  // A refusal in the list shows that the close went through CanClose, as a user's would, and was
  // not forced.
  EXPECT_THAT(window_delegate_->calls, testing::Contains("CanClose false"));
  EXPECT_EQ(engine_->QuitMessageLoopCalls(), 1);
}

}  // namespace
