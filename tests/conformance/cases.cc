// The order in which the runtime calls its clients, as a table of cases:
// each case plays a scenario through the runtime interface and the user,
// and lists every call the clients saw, in order. The same table runs
// against every engine.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "tests/conformance/recording.h"
#include "tests/conformance/sequences.h"
#include "tests/conformance/table.h"
#include "tests/conformance/user.h"

namespace {

// One case's window, browser view and client, and the steps a scenario
// takes with them. Every step the scenario takes is recorded as "test: ...".
class Scene {
 public:
  Scene(User& user, ClientScript client_script, PopupScript popup_script)
      : user_(user),
        client_script_(client_script),
        recorder_(std::make_shared<Recorder>()),
        client_(new RecordingClient(recorder_, client_script)),
        view_delegate_(
            new RecordingBrowserViewDelegate(recorder_, "view", popup_script)) {
    SetDefaultClient(
        new RecordingClient(recorder_, ClientScript(), " (default client)"));
  }
  ~Scene() { SetDefaultClient(nullptr); }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  User& user() { return user_; }
  const ClientScript& client_script() const { return client_script_; }
  Sequence Entries() const { return recorder_->Entries(); }
  CefRefPtr<CefWindow> window() const { return window_; }
  CefRefPtr<CefBrowser> browser() const {
    return view_ ? view_->GetBrowser() : nullptr;
  }
  CefRefPtr<CefBrowserView> popup_view() const {
    return view_delegate_->popup_view();
  }

  void Note(const std::string& what) { recorder_->Add("test", what); }

  // False, noted, when the engine gave up first: the scenario stops there.
  bool Await(const std::string& what, const std::function<bool()>& done) {
    if (user_.RunUntil(done))
      return true;
    Note("gave up waiting for " + what);
    return false;
  }
  bool AwaitEntry(const std::string& prefix) {
    return Await(prefix, [this, prefix] {
      return recorder_->HasEntryStartingWith(prefix);
    });
  }

  // The window ("window") with the page in its browser view ("view") and
  // the browser ("main") created.
  bool Open(RecordingWindowDelegate::Options options) {
    view_ = CefBrowserView::CreateBrowserView(client_, user_.PageUrl(),
                                              CefBrowserSettings(), nullptr,
                                              nullptr, view_delegate_);
    window_ = CefWindow::CreateTopLevelWindow(
        new RecordingWindowDelegate(recorder_, "window", view_, options));
    if (!view_ || !window_) {
      Note("the runtime made no view or window");
      return false;
    }
    // Marks what happened before CreateTopLevelWindow returned, so that a
    // browser created then rather than by a task shows.
    Note("window created");
    return Await("the browser", [this] { return browser() != nullptr; });
  }

  bool OpenPage(RecordingWindowDelegate::Options options) {
    return Open(options) &&
           Await("the page", [this] { return client_->main_page_loaded(); });
  }

  bool CloseWindow() {
    window_->Close();
    return AwaitWindowClosed();
  }

  // Takes the browser view out of its window and puts it into a new window
  // ("other window"), which closes with its browser.
  bool MoveViewToOtherWindow() {
    window_->RemoveAllChildViews();
    RecordingWindowDelegate::Options options;
    options.close_with_browser = true;
    other_window_delegate_ =
        new RecordingWindowDelegate(recorder_, "other window", view_, options);
    CefWindow::CreateTopLevelWindow(other_window_delegate_);
    if (!other_window_delegate_->window()) {
      Note("the runtime made no other window");
      return false;
    }
    return Await("the browser in the other window", [this] {
      return browser() &&
             browser()->GetHost()->GetWindowHandle() ==
                 other_window_delegate_->window()->GetWindowHandle();
    });
  }
  bool CloseOtherWindow() {
    CefRefPtr<CefWindow> other = other_window_delegate_->window();
    other->Close();
    return Await("the other window to close",
                 [other] { return other->IsClosed(); });
  }

  // Gives the page the keyboard, presses `chord`'s keys in order and
  // releases them in reverse.
  void Type(const std::vector<UserKey>& chord) {
    browser()->GetHost()->SetFocus(true);
    for (UserKey key : chord)
      user_.PressKey(browser(), key);
    for (auto key = chord.rbegin(); key != chord.rend(); ++key)
      user_.ReleaseKey(browser(), *key);
    Note("typed");
  }
  bool AwaitWindowClosed() {
    return Await("the window to close", [this] { return window_->IsClosed(); });
  }

  // The runtime must let go of the client with the browser, even while
  // the case still holds the views.
  void NoteWhoHoldsTheClient() {
    user_.RunUntilIdle();
    Note(client_->HasOneRef() ? "client released by the runtime"
                              : "client still held by the runtime");
  }

  // After the comparison: whatever a failed case left open.
  void CloseWhatIsLeft() {
    std::vector<CefRefPtr<CefWindow>> windows = {window_};
    if (auto delegate = view_delegate_->popup_window_delegate())
      windows.push_back(delegate->window());
    if (other_window_delegate_)
      windows.push_back(other_window_delegate_->window());
    if (CefRefPtr<CefBrowserView> popup = popup_view())
      windows.push_back(popup->GetWindow());
    for (const CefRefPtr<CefWindow>& window : windows) {
      if (window && !window->IsClosed()) {
        window->Close();
        user_.RunUntil([window] { return window->IsClosed(); });
      }
    }
  }

 private:
  User& user_;
  const ClientScript client_script_;
  const std::shared_ptr<Recorder> recorder_;
  const CefRefPtr<RecordingClient> client_;
  const CefRefPtr<RecordingBrowserViewDelegate> view_delegate_;
  CefRefPtr<CefBrowserView> view_;
  CefRefPtr<CefWindow> window_;
  CefRefPtr<RecordingWindowDelegate> other_window_delegate_;
};

// --- Scenarios ---

RecordingWindowDelegate::Options WindowOptions(
    bool close_with_browser,
    cef_show_state_t show_state = CEF_SHOW_STATE_NORMAL,
    CefRect initial_bounds = CefRect()) {
  RecordingWindowDelegate::Options options;
  options.show_state = show_state;
  options.initial_bounds = initial_bounds;
  options.close_with_browser = close_with_browser;
  return options;
}

using Scenario = std::function<void(Scene&)>;

Scenario OpenThenClose(RecordingWindowDelegate::Options options) {
  return [options](Scene& scene) {
    if (scene.Open(options))
      scene.CloseWindow();
  };
}

void OpenThenCloseThenAskWhoHoldsTheClient(Scene& scene) {
  if (scene.Open(WindowOptions(/*close_with_browser=*/true)) &&
      scene.CloseWindow()) {
    scene.NoteWhoHoldsTheClient();
  }
}

void UserClosesWindow(Scene& scene) {
  if (!scene.Open(WindowOptions(/*close_with_browser=*/true)))
    return;
  scene.user().ClickCloseButton(scene.window());
  scene.AwaitWindowClosed();
}

void CloseAskedTwiceWhilePending(Scene& scene) {
  if (!scene.Open(WindowOptions(/*close_with_browser=*/true)))
    return;
  scene.window()->Close();
  scene.window()->Close();
  scene.AwaitWindowClosed();
}

void PopupThenClose(Scene& scene) {
  if (!scene.OpenPage(WindowOptions(/*close_with_browser=*/true)))
    return;
  scene.user().ClickForPopup(scene.browser());
  if (!scene.AwaitEntry("main: OnBeforePopup"))
    return;
  if (scene.client_script().cancel_popup) {
    // Nothing may follow.
    scene.user().RunUntilIdle();
  } else {
    if (!scene.Await("the popup's browser", [&scene] {
          return scene.popup_view() && scene.popup_view()->GetBrowser();
        })) {
      return;
    }
    const bool closed =
        scene.popup_view()->GetBrowser()->GetHost()->TryCloseBrowser();
    scene.Note(std::string("popup TryCloseBrowser -> ") +
               (closed ? "true" : "false"));
    if (!scene.Await("the popup to close", [&scene] {
          return !scene.popup_view()->GetBrowser() &&
                 !scene.popup_view()->GetWindow();
        })) {
      return;
    }
  }
  scene.CloseWindow();
}

void RightClickThenDismiss(Scene& scene) {
  if (!scene.OpenPage(WindowOptions(/*close_with_browser=*/false)))
    return;
  scene.user().RightClick(scene.browser());
  if (!scene.AwaitEntry("main: OnBeforeContextMenu"))
    return;
  const bool dismissed = scene.user().DismissMenu(scene.browser());
  scene.user().RunUntilIdle();
  scene.Note(dismissed ? "dismissed the runtime's menu" : "saw no menu");
  scene.CloseWindow();
}

Scenario TypeChord(std::vector<UserKey> chord) {
  return [chord](Scene& scene) {
    if (!scene.OpenPage(WindowOptions(/*close_with_browser=*/false)))
      return;
    scene.Type(chord);
    scene.CloseWindow();
  };
}

// The window the page shows in now hears of its keys, and the client before
// the page; its first window, left empty, closes on its own.
void MoveViewThenType(Scene& scene) {
  if (!scene.OpenPage(WindowOptions(/*close_with_browser=*/false)) ||
      !scene.MoveViewToOtherWindow()) {
    return;
  }
  scene.Type({UserKey::kA});
  if (scene.CloseOtherWindow())
    scene.CloseWindow();
}

// --- Expected sequences, in parts ---

const Sequence kMainWindowOpened = Join({WindowCreated("window", "view"),
                                         {"test: window created"},
                                         BrowserCreated("main", "view")});

// The shell's close: CanClose asks TryCloseBrowser, which starts the
// browser's close; the posted DoClose lets the runtime close the window,
// and TryCloseBrowser now allows it.
const Sequence kMainWindowClosedAfterItsBrowser =
    Join({{"window: CanClose -> false", "main: DoClose -> false",
           "window: CanClose -> true"},
          WindowDestroyed("window", "view", "main")});

const Sequence kMainWindowClosedAtOnce = Join(
    {{"window: CanClose -> true"}, WindowDestroyed("window", "view", "main")});

// A popup that was let through, from the opener's view delegate's answers
// to its close; empty names as for PopupOpened.
Sequence PopupOpenedAndClosed(const std::string& popup_view,
                              const std::string& popup_window,
                              bool default_client = false) {
  const std::string popup = default_client ? "popup (default client)" : "popup";
  // The runtime's own window asks no delegate of the case's.
  const Sequence close_allowed =
      popup_window.empty() ? Sequence()
                           : Sequence{popup_window + ": CanClose -> true"};
  return Join({
      PopupOpened(popup_view, popup_window, default_client),
      {"test: popup TryCloseBrowser -> false", popup + ": DoClose -> false"},
      close_allowed,
      WindowDestroyed(popup_window, popup_view, popup),
  });
}

// A press of a key without a character as `browser`'s client and `window`'s
// delegate hear of it, `described` as DescribeKey writes it: the client before
// the page, then, with the page leaving it unhandled, the client and the
// window's delegate after it.
Sequence KeyToPage(const std::string& browser,
                   const std::string& window,
                   const std::string& described) {
  return {browser + ": OnPreKeyEvent " + described + " -> false",
          browser + ": OnKeyEvent " + described + " -> false",
          window + ": OnKeyEvent " + described + " -> false"};
}

// A press that types a character: its key-down and its character are put
// to the client before the page gets either; after the page only the
// key-down is reported.
Sequence CharacterKeyToPage(const std::string& browser,
                            const std::string& window,
                            const std::string& key_down,
                            const std::string& character) {
  return {browser + ": OnPreKeyEvent " + key_down + " -> false",
          browser + ": OnPreKeyEvent " + character + " -> false",
          browser + ": OnKeyEvent " + key_down + " -> false",
          window + ": OnKeyEvent " + key_down + " -> false"};
}

// A release: asked about before the page, and by nobody after it.
Sequence Release(const std::string& browser, const std::string& described) {
  return {browser + ": OnPreKeyEvent " + described + " -> false"};
}

const Sequence kMainWindowClosedAtOnceAfterTyping =
    Join({{"test: typed"}, kMainWindowClosedAtOnce});

// --- The table ---

struct Case {
  std::string name;
  ClientScript client;
  PopupScript popup;
  Scenario scenario;
  Sequence expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

PopupScript Popup(bool give_delegate, bool place_in_own_window) {
  PopupScript script;
  script.give_delegate = give_delegate;
  script.place_in_own_window = place_in_own_window;
  return script;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;

  const std::pair<const char*, cef_show_state_t> kShowStates[] = {
      {"Normal", CEF_SHOW_STATE_NORMAL},
      {"Minimized", CEF_SHOW_STATE_MINIMIZED},
      {"Maximized", CEF_SHOW_STATE_MAXIMIZED},
      {"Fullscreen", CEF_SHOW_STATE_FULLSCREEN},
      {"Hidden", CEF_SHOW_STATE_HIDDEN},
  };
  for (const auto& [name, state] : kShowStates) {
    cases.push_back(
        {std::string("OpenAndClose") + name,
         {},
         {},
         OpenThenClose(WindowOptions(/*close_with_browser=*/false, state)),
         Join({kMainWindowOpened, kMainWindowClosedAtOnce})});
  }

  cases.push_back(
      {"InitialBoundsGivenNoPreferredSizeAsked",
       {},
       {},
       OpenThenClose(WindowOptions(/*close_with_browser=*/false,
                                   CEF_SHOW_STATE_NORMAL,
                                   CefRect(20, 20, 640, 480))),
       Join({WindowCreated("window", "view", /*with_initial_bounds=*/true),
             {"test: window created"},
             BrowserCreated("main", "view"),
             kMainWindowClosedAtOnce})});

  cases.push_back(
      {"CloseButtonRefusedUntilBrowserClosed",
       {},
       {},
       UserClosesWindow,
       Join({kMainWindowOpened, kMainWindowClosedAfterItsBrowser})});

  // The case still holds the view: the client must have gone with the
  // browser all the same.
  cases.push_back({"ViewKeepsNoClientOnceBrowserClosed",
                   {},
                   {},
                   OpenThenCloseThenAskWhoHoldsTheClient,
                   Join({kMainWindowOpened,
                         kMainWindowClosedAfterItsBrowser,
                         {"test: client released by the runtime"}})});

  // The second request finds the browser's close pending: refused again,
  // and DoClose is still asked once.
  cases.push_back({"CloseAskedTwiceWhileBrowserClosePending",
                   {},
                   {},
                   CloseAskedTwiceWhilePending,
                   Join({kMainWindowOpened,
                         {"window: CanClose -> false"},
                         kMainWindowClosedAfterItsBrowser})});

  ClientScript cancel;
  cancel.cancel_popup = true;
  cases.push_back(
      {"PopupCancelled",
       cancel,
       {},
       PopupThenClose,
       Join({kMainWindowOpened,
             {"main: OnBeforePopup, runtime's default window info -> true"},
             kMainWindowClosedAfterItsBrowser})});

  cases.push_back({"PopupWithDelegatePlacedByOpener",
                   {},
                   Popup(/*give_delegate=*/true, /*place_in_own_window=*/true),
                   PopupThenClose,
                   Join({kMainWindowOpened,
                         PopupOpenedAndClosed("popup view", "popup window"),
                         kMainWindowClosedAfterItsBrowser})});

  cases.push_back(
      {"PopupWithDelegateInRuntimeWindow",
       {},
       Popup(/*give_delegate=*/true, /*place_in_own_window=*/false),
       PopupThenClose,
       Join({kMainWindowOpened, PopupOpenedAndClosed("popup view", ""),
             kMainWindowClosedAfterItsBrowser})});

  cases.push_back(
      {"PopupWithoutDelegatePlacedByOpener",
       {},
       Popup(/*give_delegate=*/false, /*place_in_own_window=*/true),
       PopupThenClose,
       Join({kMainWindowOpened, PopupOpenedAndClosed("", "popup window"),
             kMainWindowClosedAfterItsBrowser})});

  // OnBeforePopup leaves a null client: the popup is the opener's client's
  // all the same, from GetDelegateForPopupBrowserView to OnBeforeClose.
  ClientScript null_client;
  null_client.null_popup_client = true;
  cases.push_back(
      {"PopupWithoutDelegateInRuntimeWindowNullClient", null_client,
       Popup(/*give_delegate=*/false, /*place_in_own_window=*/false),
       PopupThenClose,
       Join({kMainWindowOpened,
             PopupOpenedAndClosed("", "", /*default_client=*/true),
             kMainWindowClosedAfterItsBrowser})});

  cases.push_back(
      {"ContextMenuShownThenDismissed",
       {},
       {},
       RightClickThenDismiss,
       Join({kMainWindowOpened,
             {"main: OnBeforeContextMenu with items",
              "main: RunContextMenu -> false", "main: OnContextMenuDismissed",
              "test: dismissed the runtime's menu"},
             kMainWindowClosedAtOnce})});

  // Keys: 0x41 is A, 0x53 S, 0x78 F9, 0x11 Control.
  cases.push_back(
      {"KeyWithoutCharacter",
       {},
       {},
       TypeChord({UserKey::kF9}),
       Join({kMainWindowOpened, KeyToPage("main", "window", "RAWKEYDOWN 0x78"),
             Release("main", "KEYUP 0x78"),
             kMainWindowClosedAtOnceAfterTyping})});

  cases.push_back(
      {"KeyTypingCharacter",
       {},
       {},
       TypeChord({UserKey::kA}),
       Join({kMainWindowOpened,
             CharacterKeyToPage("main", "window", "RAWKEYDOWN 0x41 char 0x61",
                                "CHAR 0x41 char 0x61"),
             Release("main", "KEYUP 0x41"),
             kMainWindowClosedAtOnceAfterTyping})});

  // The consumed key-down takes its character with it, and nobody hears of
  // the press after the page; its release is a key event of its own. The
  // page gets a key-down and its character together: a consumed character
  // keeps the key-down from it too.
  const std::pair<const char*, cef_key_event_type_t> kConsumed[] = {
      {"KeyDownConsumedBeforePage", KEYEVENT_RAWKEYDOWN},
      {"CharacterConsumedBeforePage", KEYEVENT_CHAR},
  };
  for (const auto& [name, type] : kConsumed) {
    ClientScript consume;
    consume.consume_key = 0x41;
    consume.consume_key_type = type;
    const bool key_down = type == KEYEVENT_RAWKEYDOWN;
    Sequence asked = {std::string("main: OnPreKeyEvent RAWKEYDOWN 0x41 char "
                                  "0x61 -> ") +
                      (key_down ? "true" : "false")};
    if (!key_down)
      asked.push_back("main: OnPreKeyEvent CHAR 0x41 char 0x61 -> true");
    cases.push_back(
        {name,
         consume,
         {},
         TypeChord({UserKey::kA}),
         Join({kMainWindowOpened, asked, Release("main", "KEYUP 0x41"),
               kMainWindowClosedAtOnceAfterTyping})});
  }

  // The Control key is a key of its own, holding its flag from its press
  // on; a press with Control held is a shortcut and types no character.
  cases.push_back(
      {"KeyWithControl",
       {},
       {},
       TypeChord({UserKey::kControl, UserKey::kS}),
       Join({kMainWindowOpened,
             KeyToPage("main", "window", "RAWKEYDOWN 0x11 control"),
             KeyToPage("main", "window", "RAWKEYDOWN 0x53 control char 0x73"),
             Release("main", "KEYUP 0x53 control"),
             Release("main", "KEYUP 0x11"),
             kMainWindowClosedAtOnceAfterTyping})});

  cases.push_back(
      {"KeysFollowViewIntoAnotherWindow",
       {},
       {},
       MoveViewThenType,
       Join({kMainWindowOpened,
             {"view: OnWindowChanged removed",
              "view: OnParentViewChanged removed",
              "window: OnChildViewChanged removed"},
             WindowCreated("other window", "view"),
             CharacterKeyToPage("main", "other window",
                                "RAWKEYDOWN 0x41 char 0x61",
                                "CHAR 0x41 char 0x61"),
             Release("main", "KEYUP 0x41"),
             {"test: typed", "other window: CanClose -> false",
              "main: DoClose -> false", "other window: CanClose -> true"},
             WindowDestroyed("other window", "view", "main"),
             {"window: CanClose -> true", "window: OnWindowClosing",
              "window: OnWindowDestroyed"}})});

  ClientScript clear_menu;
  clear_menu.clear_menu = true;
  cases.push_back(
      {"ContextMenuEmptiedShowsNothing",
       clear_menu,
       {},
       RightClickThenDismiss,
       Join({kMainWindowOpened,
             {"main: OnBeforeContextMenu with items", "test: saw no menu"},
             kMainWindowClosedAtOnce})});
  return cases;
}

class ConformanceTest : public TableTest<Case> {};

TEST_P(ConformanceTest, ClientsAreCalledInOrder) {
  const Case& c = GetParam();
  Sequence actual;
  {
    Scene scene(*user_, c.client, c.popup);
    c.scenario(scene);
    actual = scene.Entries();
    scene.CloseWhatIsLeft();
  }
  EXPECT_EQ(Lines(actual), Lines(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ConformanceTest,
                         testing::ValuesIn(Cases()),
                         CaseName());

}  // namespace
