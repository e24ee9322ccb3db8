// What the page may ask of the desktop and where its frames may go, in each
// lockdown profile. Each case states what the default build and what the
// strict build does, and runs in both profiles, each checking its column.

#include <string>
#include <tuple>
#include <vector>

#include "app/first_browser.h"
#include "app/start_address.h"
#include "app/startup_options.h"
#include "gmock/gmock.h"
#include "handler/error_page.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"

namespace {

using testing::ElementsAre;

// A page of kAllowedOrigin, the one origin besides the start address's that
// the strict profile lets the main frame show.
constexpr char kAllowedPage[] = "https://partner.example:8443/welcome";
// NavigationTest gives this address a page. DropTest does not, so there only the request for it
// can be checked.
constexpr char kForeignPage[] = "https://elsewhere.example/news";

// One outcome per profile, written default first and strict second. The tables rely on that order
// when they fill it with two bare strings.
struct Expected {
  std::string default_build;
  std::string strict_build;

  // Anything but kStrict reads the default column, so a further profile would need its own branch
  // here.
  const std::string& In(Profile profile) const {
    return profile == Profile::kStrict ? strict_build : default_build;
  }
};

// The profile is left to the subclasses because their test parameters differ in type: a bare
// Profile in one, a tuple of Profile and row in the other. Everything else here works through
// profile() and so serves both.
class LockdownScenario : public RuntimeTest {
 protected:
  // The profile the application hands the shell.
  virtual Profile profile() const = 0;
  bool Strict() const { return profile() == Profile::kStrict; }

  // Must run first in a test, since browser_ has no real id before it. A failed assertion in here
  // leaves this function but not the calling test.
  void OpenShell() {
    // The start page has to be in place before the browser opens and loads it. Its body, "exam",
    // is what later checks look for to tell that the page was left alone.
    engine_->SetOrigin(kDefaultStartAddress, {.body = "exam"});
    OpenFirstBrowser(BuildStartupOptions(), SettingsOf(profile()));
    // Opening only queues work as far as the test may assume; the browser is looked up once the
    // engine has nothing left to do.
    engine_->RunUntilIdle();
    ASSERT_EQ(1u, engine_->Browsers().size());
    browser_ = engine_->Browsers()[0].id;
  }

  // Returns a copy, so a record kept in a variable shows the moment it was taken. Call again after
  // running the engine to see what changed.
  sim::BrowserRecord Browser() const { return *engine_->Browser(browser_); }
  // The main frame is the first in the list. With no frames at all, at() throws rather than
  // reading past the end.
  sim::FrameRecord MainFrame() const { return Browser().frames.at(0); }

  // Compares whole addresses as text, so the argument must be spelled just as the engine records
  // it, down to a trailing slash.
  bool Requested(const std::string& url) const {
    for (const sim::RequestRecord& request : engine_->Requests()) {
      if (request.url == url)
        return true;
    }
    return false;
  }

  int browser_ = 0;
};

// A scenario with no table, in each profile.
class LockdownScenarioTest : public LockdownScenario,
                             public testing::WithParamInterface<Profile> {
 protected:
  Profile profile() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Lockdown,
                         LockdownScenarioTest,
                         EachProfile(),
                         [](const auto& info) { return NameOf(info.param); });

// A scenario over the rows of a table, each in each profile.
template <typename Row>
class LockdownTableTest
    : public LockdownScenario,
      public testing::WithParamInterface<std::tuple<Profile, Row>> {
 protected:
  // Picking the tuple member by type compiles only while Row is a different type from Profile. The
  // this-> is needed because GetParam comes from a base that depends on the template parameter.
  Profile profile() const override {
    return std::get<Profile>(this->GetParam());
  }
  const Row& GetRow() const { return std::get<Row>(this->GetParam()); }
};

// --- What the page asks of the desktop ---

struct DesktopCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything. What they need
  // comes in through the two arguments.
  void (*ask)(sim::Engine& engine, int browser);
  // The one line the browser's desktop record must hold afterwards, in each profile.
  Expected end;
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
  *os << c.name;
}

// Each row makes a single request of the desktop, because the test accepts exactly one recorded
// outcome. The wording must match the engine's record letter for letter.
const DesktopCase kDesktopCases[] = {
    {"FileChooser",
     [](sim::Engine& engine, int browser) { engine.OpenFileChooser(browser); },
     {"file chooser: runtime dialog", "file chooser: cancelled"}},
    {"FileChooserForSeveralFiles",
     [](sim::Engine& engine, int browser) {
       engine.OpenFileChooser(browser, FILE_DIALOG_OPEN_MULTIPLE);
     },
     {"file chooser: runtime dialog", "file chooser: cancelled"}},
    {"Print",
     [](sim::Engine& engine, int browser) { engine.Print(browser); },
     {"print: runtime dialog", "print: cancelled"}},
    {"DroppedText",
     [](sim::Engine& engine, int browser) {
       engine.DropOn(browser, {.text = "the answer from elsewhere"});
     },
     {"drop: text in the page", "drop: refused"}},
    {"LinkDraggedOut",
     [](sim::Engine& engine, int browser) {
       engine.DragOutOf(browser, {.link_url = kDefaultStartAddress});
     },
     {"drag out: dropped outside", "drag out: kept inside"}},
    {"SelectionDraggedOut",
     [](sim::Engine& engine, int browser) {
       engine.DragOutOf(browser, {.text = "question 3"});
     },
     {"drag out: dropped outside", "drag out: kept inside"}},
    {"CopiedToTheClipboard",
     [](sim::Engine& engine, int browser) {
       engine.CopyFromPage(browser, CEF_CLIPBOARD_COPY_PASTE, "question 1");
     },
     {"copy to clipboard: written", "copy to clipboard: refused"}},
    {"SelectedForThePrimarySelection",
     [](sim::Engine& engine, int browser) {
       engine.CopyFromPage(browser, CEF_CLIPBOARD_SELECTION, "question 1");
     },
     {"copy to selection: written", "copy to selection: refused"}},
    {"PastedFromTheClipboard",
     [](sim::Engine& engine, int browser) {
       // The clipboard is filled before the paste so that the default build has something to show:
       // its outcome quotes "notes", while the strict one must not.
       engine.SetDesktopClipboard(CEF_CLIPBOARD_COPY_PASTE, "notes");
       engine.PasteIntoPage(browser, CEF_CLIPBOARD_COPY_PASTE);
     },
     {"paste from clipboard: notes", "paste from clipboard: refused"}},
    {"PastedFromThePrimarySelection",
     [](sim::Engine& engine, int browser) {
       engine.SetDesktopClipboard(CEF_CLIPBOARD_SELECTION, "notes");
       engine.PasteIntoPage(browser, CEF_CLIPBOARD_SELECTION);
     },
     {"paste from selection: notes", "paste from selection: refused"}},
    {"Camera",
     [](sim::Engine& engine, int browser) {
       // Camera and microphone are asked for in one request, which therefore gets one answer and
       // one line in the record.
       engine.RequestMediaAccess(browser,
                                 CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE |
                                     CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE);
     },
     {"media access: runtime prompt", "media access: denied"}},
    {"ScreenCapture",
     [](sim::Engine& engine, int browser) {
       engine.RequestMediaAccess(browser,
                                 CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE);
     },
     {"media access: runtime prompt", "media access: denied"}},
    {"Location",
     [](sim::Engine& engine, int browser) {
       engine.RequestPermission(browser, CEF_PERMISSION_TYPE_GEOLOCATION);
     },
     {"permission: runtime prompt", "permission: denied"}},
    {"Notifications",
     [](sim::Engine& engine, int browser) {
       engine.RequestPermission(browser, CEF_PERMISSION_TYPE_NOTIFICATIONS);
     },
     {"permission: runtime prompt", "permission: denied"}},
    {"ClipboardReading",
     [](sim::Engine& engine, int browser) {
       engine.RequestPermission(browser, CEF_PERMISSION_TYPE_CLIPBOARD);
     },
     {"permission: runtime prompt", "permission: denied"}},
};

class DesktopRequestTest : public LockdownTableTest<DesktopCase> {};

// Opens the shell, lets the row ask, runs the engine until idle and compares the record. For
// "Print" that means "print: runtime dialog" in the default build and "print: cancelled" in the
// strict one.
TEST_P(DesktopRequestTest, EndsAsTheBuildsProfileSays) {
  OpenShell();
  GetRow().ask(sim::Engine::Get(), browser_);
  engine_->RunUntilIdle();
  // ElementsAre also fixes the length, so a request that was answered twice, or not at all, fails
  // here.
  EXPECT_THAT(Browser().desktop, ElementsAre(GetRow().end.In(profile())));
  // Whatever the answer, the page stays.
  EXPECT_EQ(kDefaultStartAddress, MainFrame().url);
}

INSTANTIATE_TEST_SUITE_P(Lockdown,
                         DesktopRequestTest,
                         testing::Combine(EachProfile(),
                                          testing::ValuesIn(kDesktopCases)),
                         ProfileRowName<DesktopCase>);

// Unlike the desktop rows, these need more than a line of text per profile: a drop can also lead
// to a navigation, so the address and whether it is requested are part of the case.
struct DropCase {
  const char* name;
  sim::Drop drop;
  // What the runtime is asked to open when the drop is not refused.
  std::string opened;
  // The default build goes there: a web link does, a file never.
  bool default_build_goes = false;
};

void PrintTo(const DropCase& c, std::ostream* os) {
  *os << c.name;
}

class DropTest : public LockdownTableTest<DropCase> {};

TEST_P(DropTest, StrictBuildNeverOpensWhatIsDropped) {
  OpenShell();
  engine_->DropOn(browser_, GetRow().drop);
  engine_->RunUntilIdle();
  if (Strict()) {
    EXPECT_THAT(Browser().desktop, ElementsAre("drop: refused"));
    EXPECT_EQ(kDefaultStartAddress, MainFrame().url);
    // The refusal line alone would not show that nothing was loaded, so the request log is checked
    // as well.
    EXPECT_FALSE(Requested(GetRow().opened));
    return;
  }
  EXPECT_THAT(Browser().desktop,
              ElementsAre("drop: opened " + GetRow().opened));
  // The record says what the runtime was asked to open; the request log says whether the shell let
  // it go ahead. For a file the two differ.
  EXPECT_EQ(GetRow().default_build_goes, Requested(GetRow().opened));
  // Where the drop does navigate, the resulting page is not compared, since this test sets up no
  // page at the link's address.
  if (!GetRow().default_build_goes) {
    EXPECT_EQ(kDefaultStartAddress, MainFrame().url);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lockdown,
    DropTest,
    testing::Combine(
        EachProfile(),
        testing::Values(DropCase{"File",
                                 {.file_paths = {"/home/student/notes.txt",
                                                 "/etc/passwd"}},
                                 "file:///home/student/notes.txt"},
                        DropCase{"Link",
                                 {.link_url = kForeignPage},
                                 kForeignPage,
                                 /*default_build_goes=*/true})),
    ProfileRowName<DropCase>);

TEST_P(LockdownScenarioTest, FullscreenIsRefusedOnlyByTheStrictBuild) {
  OpenShell();
  engine_->RequestFullscreen(browser_, true);
  engine_->RunUntilIdle();
  // The window's id is kept and its record fetched anew for each check, so every check sees the
  // current state.
  const int window = Browser().window_id;
  if (Strict()) {
    EXPECT_THAT(Browser().desktop, ElementsAre("fullscreen: refused"));
    EXPECT_FALSE(engine_->Window(window)->fullscreen);
    // A refusal must leave the window as the shell opened it, not merely out of fullscreen.
    EXPECT_TRUE(engine_->Window(window)->maximized);
  } else {
    EXPECT_THAT(Browser().desktop, ElementsAre("fullscreen: entered"));
    EXPECT_TRUE(engine_->Window(window)->fullscreen);
    // Leaving is tried only where entering worked. The record adds up over the test, which is why
    // the next check lists both lines in order.
    engine_->RequestFullscreen(browser_, false);
    engine_->RunUntilIdle();
    EXPECT_THAT(Browser().desktop,
                ElementsAre("fullscreen: entered", "fullscreen: left"));
    EXPECT_FALSE(engine_->Window(window)->fullscreen);
  }
}

// --- Where the frames may go ---

// What the main frame shows after a navigation.
enum class Shows {
  // The address asked for, or the one a redirect led to, loaded without an error.
  kTarget,
  // The start page, untouched.
  kStartPage,
  // The error page naming the target, blocked by the client.
  kBlockedPage,
  // The runtime's failure to load the target (an unknown scheme or host).
  kLoadError,
};

// The target is what the frame is told to open. With a redirect, the expected outcome concerns
// redirected_to instead.
struct NavigationCase {
  const char* name;
  // Addresses outside the test's SetOrigin calls have no page. That is how the default build ends
  // in kLoadError for port 8443 of the exam host, where the strict build blocks it first.
  std::string target;
  Shows default_build;
  Shows strict_build;
  // Where a redirect leads; empty: no redirect.
  std::string redirected_to;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
  *os << c.name;
}

class NavigationTest : public LockdownTableTest<NavigationCase> {
 protected:
  // Checks the state after the engine is idle. The target must be the final address, after any
  // redirect, because both the shown address and the error page's text are compared with it.
  void ExpectMainFrameShows(Shows shows, const std::string& target) {
    const sim::FrameRecord main = MainFrame();
    switch (shows) {
      case Shows::kTarget:
        EXPECT_EQ(target, main.url);
        // The address alone is not enough for success, so a load error recorded for the frame
        // fails the case too.
        EXPECT_EQ(0, main.load_errors);
        break;
      case Shows::kStartPage:
        EXPECT_EQ(kDefaultStartAddress, main.url);
        EXPECT_EQ("exam", main.document);
        break;
      case Shows::kBlockedPage:
        // The expected page is built by the same function with the same three values, so the
        // comparison covers the address and the error named on it, and survives a change of
        // layout.
        EXPECT_EQ(BuildErrorPage(target, "net::ERR_BLOCKED_BY_CLIENT",
                                 ERR_BLOCKED_BY_CLIENT),
                  main.document);
        break;
      case Shows::kLoadError:
        // Exactly one failure: a second attempt at the same target would make this 2.
        EXPECT_EQ(1, main.load_errors);
        break;
    }
  }
};

// With "RedirectOffTheApplication" the frame opens /app/out, which redirects to kForeignPage, so
// shown is kForeignPage. The default build ends there. The strict build shows the error page
// naming kForeignPage, and that address must never have been requested, though /app/out may have
// been.
TEST_P(NavigationTest, MainFrameGoesWhereTheBuildAllows) {
  const NavigationCase& c = GetRow();
  // All pages and redirects are registered before the shell opens, the same in both profiles, so a
  // difference in outcome comes from the settings alone.
  engine_->SetOrigin(kAllowedPage, {.body = "partner"});
  engine_->SetOrigin(kForeignPage, {.body = "news"});
  engine_->SetOrigin("https://exam.mossgardenharbor.example/app/next",
                     {.body = "next task"});
  engine_->SetOrigin("https://exam.mossgardenharbor.example/app/out",
                     {.redirect_to = kForeignPage});
  engine_->SetOrigin("https://exam.mossgardenharbor.example/app/partner",
                     {.redirect_to = kAllowedPage});
  OpenShell();
  engine_->Navigate(browser_, c.target);
  engine_->RunUntilIdle();
  const Shows shows = Strict() ? c.strict_build : c.default_build;
  const std::string shown =
      c.redirected_to.empty() ? c.target : c.redirected_to;
  ExpectMainFrameShows(shows, shown);
  // These two outcomes mean the shell refused the address before anything was sent. A load error
  // makes no such promise, so it is left out.
  if (shows == Shows::kBlockedPage || shows == Shows::kStartPage) {
    EXPECT_FALSE(Requested(shown)) << "the refused address was requested";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lockdown,
    NavigationTest,
    testing::Combine(
        EachProfile(),
        testing::Values(
            NavigationCase{"SameOrigin",
                           "https://exam.mossgardenharbor.example/app/next",
                           Shows::kTarget, Shows::kTarget},
            NavigationCase{"AllowedOrigin", kAllowedPage, Shows::kTarget,
                           Shows::kTarget},
            NavigationCase{"ForeignOrigin", kForeignPage, Shows::kTarget,
                           Shows::kBlockedPage},
            NavigationCase{
                "SameHostOtherPort",
                "https://exam.mossgardenharbor.example:8443/app/next",
                Shows::kLoadError, Shows::kBlockedPage},
            NavigationCase{"RedirectOffTheApplication",
                           "https://exam.mossgardenharbor.example/app/out",
                           Shows::kTarget, Shows::kBlockedPage, kForeignPage},
            NavigationCase{"RedirectToAnAllowedOrigin",
                           "https://exam.mossgardenharbor.example/app/partner",
                           Shows::kTarget, Shows::kTarget, kAllowedPage},
            NavigationCase{"Mailto", "mailto:teacher@example.com",
                           Shows::kLoadError, Shows::kStartPage},
            NavigationCase{"CustomScheme", "examapp://open?task=1",
                           Shows::kLoadError, Shows::kStartPage},
            NavigationCase{"LocalFile", "file:///etc/passwd", Shows::kLoadError,
                           Shows::kStartPage})),
    ProfileRowName<NavigationCase>);

// --- What the window manager does to the window on its own ---

struct WindowManagerCase {
  // Used in the names of the generated tests, so it has to be unique among the rows.
  const char* name;
  // What the window manager does, one change after the other.
  std::vector<cef_show_state_t> changes;
  // How the window is left: "maximised", "minimised" or "restored".
  Expected left;
};

void PrintTo(const WindowManagerCase& c, std::ostream* os) {
  *os << c.name;
}

// Minimised wins over maximised, because a window can carry both marks and is then not on screen.
std::string ShowStateOf(const sim::WindowRecord& window) {
  if (window.minimized)
    return "minimised";
  return window.maximized ? "maximised" : "restored";
}

class WindowManagerTest : public LockdownTableTest<WindowManagerCase> {};

// In "UnmaximisesThenMinimises" the default build follows along and ends minimised, while the
// strict build ends maximised. Only the state after the last change is compared with the row.
TEST_P(WindowManagerTest, StrictBuildKeepsTheOneMaximisedWindow) {
  OpenShell();
  const int window = Browser().window_id;
  // The rows mean something only from a maximised start; without this, a strict window that was
  // never maximised would look like a failure to put it back.
  ASSERT_EQ("maximised", ShowStateOf(*engine_->Window(window)));
  for (cef_show_state_t change : GetRow().changes) {
    engine_->WindowManagerSets(window, change);
    // Running the engine inside the loop gives the shell the chance to answer one change before
    // the next arrives, instead of seeing them as one.
    engine_->RunUntilIdle();
  }
  EXPECT_EQ(GetRow().left.In(profile()), ShowStateOf(*engine_->Window(window)));
  // Whatever the window manager did, the page is still there to use.
  EXPECT_FALSE(engine_->Window(window)->destroyed);
  EXPECT_EQ("exam", MainFrame().document);
}

INSTANTIATE_TEST_SUITE_P(
    Lockdown,
    WindowManagerTest,
    testing::Combine(
        EachProfile(),
        testing::Values(
            WindowManagerCase{"Minimises",
                              {CEF_SHOW_STATE_MINIMIZED},
                              {"minimised", "maximised"}},
            WindowManagerCase{"Unmaximises",
                              {CEF_SHOW_STATE_NORMAL},
                              {"restored", "maximised"}},
            WindowManagerCase{"UnmaximisesThenMinimises",
                              {CEF_SHOW_STATE_NORMAL, CEF_SHOW_STATE_MINIMIZED},
                              {"minimised", "maximised"}},
            WindowManagerCase{"MinimisesThenRestores",
                              {CEF_SHOW_STATE_MINIMIZED, CEF_SHOW_STATE_NORMAL},
                              {"restored", "maximised"}},
            // Nothing to put back: the window is as the shell left it.
            WindowManagerCase{"MaximisesAgain",
                              {CEF_SHOW_STATE_MAXIMIZED},
                              {"maximised", "maximised"}})),
    ProfileRowName<WindowManagerCase>);

// Sets the start page up itself instead of calling OpenShell, which would register it without
// frames. The three frames expected are the main frame, the player at index 1 and the mailto frame
// at index 2.
TEST_P(LockdownScenarioTest, SubFramesFromOtherOriginsStillLoad) {
  constexpr char kPlayer[] = "https://player.example/embed";
  engine_->SetOrigin(kPlayer, {.body = "player"});
  engine_->SetOrigin(kDefaultStartAddress,
                     {.body = "exam", .frames = {kPlayer, "mailto:x@y.z"}});
  // The profile still comes from the test parameter, so the strict run shows that its limit on
  // origins applies to the main frame and not to embedded ones.
  OpenFirstBrowser(BuildStartupOptions(), SettingsOf(profile()));
  engine_->RunUntilIdle();
  const sim::BrowserRecord browser = engine_->Browsers().at(0);
  ASSERT_EQ(3u, browser.frames.size());
  EXPECT_EQ(kPlayer, browser.frames[1].url);
  EXPECT_EQ("player", browser.frames[1].document);
  // No frame takes a scheme the strict build refuses.
  if (Strict()) {
    // The frame exists in both builds. Here it has no address, since the navigation was refused
    // before it began; the default build lets it start and it fails to load.
    EXPECT_EQ("", browser.frames[2].url);
  } else {
    EXPECT_EQ(1, browser.frames[2].load_errors);
  }
}

}  // namespace
