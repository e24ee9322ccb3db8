// What the handler shows: the window title, the focus report and the error
// page of a failed load.

#include <ostream>
#include <string>
#include <vector>

#include "app/first_browser.h"
#include "app/start_address.h"
#include "app/startup_options.h"
#include "gmock/gmock.h"
#include "handler/error_page.h"
#include "handler/simple_handler.h"
#include "include/cef_parser.h"
#include "tests/shell/profiles.h"
#include "tests/shell/runtime_test.h"
#include "views/shell_browser_view_delegate.h"
#include "views/shell_window_delegate.h"

namespace {

// Runs the shell's browser handler on the simulated engine and checks what reaches the window
// title, the focus and the page of a failed load. A browser test sets what an origin answers,
// opens a browser through OpenShell or OpenView, lets the engine run until idle and then reads the
// engine's records. The order matters, because the answer has to stand before the first load asks
// for it. The last two suites need no browser: they compare the bytes of the error page and of its
// data URI with exact expectations.
constexpr char kFrameUrl[] = "https://exam.example/frame";

class SimpleHandlerPresentationTest : public RuntimeTest {
 protected:
  // The shell's first browser, as the options ask for it.
  void OpenShell(CefRefPtr<CefCommandLine> options = BuildStartupOptions()) {
    OpenFirstBrowser(options, SettingsOf(Profile::kDefault));
    engine_->RunUntilIdle();
    // A failed ASSERT returns from this function alone, not from the test that called it, and
    // browser_ then keeps its old value.
    ASSERT_EQ(1u, engine_->Browsers().size());
    browser_ = engine_->Browsers()[0].id;
  }

  // A browser of `handler`'s at https://exam.example/, in a view in a window
  // of the shell's delegates.
  CefRefPtr<CefBrowserView> OpenView(CefRefPtr<SimpleHandler> handler) {
    // The view has no browser yet. CEF creates it once the view joins a window, which is why the
    // window below is needed and why callers check GetBrowser() after this returns.
    CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
        handler, "https://exam.example/", CefBrowserSettings(), nullptr,
        nullptr,
        new ShellBrowserViewDelegate(CEF_RUNTIME_STYLE_ALLOY,
                                     SettingsOf(Profile::kDefault)));
    CefWindow::CreateTopLevelWindow(new ShellWindowDelegate(
        view, CEF_RUNTIME_STYLE_ALLOY, CEF_SHOW_STATE_NORMAL,
        SettingsOf(Profile::kDefault)));
    engine_->RunUntilIdle();
    return view;
  }

  // Returns a copy, so a record taken before a later step does not follow it. OpenShell has to run
  // first, as the lookup goes by browser_.
  sim::BrowserRecord Browser() const { return *engine_->Browser(browser_); }
  // Finds the window through a fresh browser record on each call, so a title read after
  // RunUntilIdle() is the current one.
  sim::WindowRecord Window() const {
    return *engine_->Window(Browser().window_id);
  }

  // Set by OpenShell alone. Tests that use OpenView take the identifier from the view's browser
  // instead.
  int browser_ = 0;
};

// Two flags that become command-line switches, and the outcome expected of them.
struct TitleCase {
  const char* name;
  bool alloy_style;
  bool native;
  // When false, the window's title must stay equal to its window_name through every title the page
  // sends.
  bool takes_titles;
};

// Names the case in test output.
void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.name;
}

const TitleCase kTitleCases[] = {
    {"ViewsWindowAlloyStyle", true, false, true},
    {"ViewsWindowChromeStyle", false, false, true},
    {"NativeWindowAlloyStyle", true, true, true},
    // Without a view, a Chrome-style browser's window is the runtime's own.
    {"NativeWindowChromeStyle", false, true, false},
};

// The fixture already brings testing::Test, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class TitleTest : public SimpleHandlerPresentationTest,
                  public testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, WindowTakesThePagesTitleOrKeepsItsOwn) {
  const TitleCase& c = GetParam();
  engine_->SetOrigin(kDefaultStartAddress, {.title = "Prüfung – 試験"});
  // Starts from an empty command line instead of BuildStartupOptions(), so that the case's two
  // flags alone decide the kind of window.
  CefRefPtr<CefCommandLine> options = CefCommandLine::CreateCommandLine();
  if (c.alloy_style)
    options->AppendSwitch("use-alloy-style");
  if (c.native)
    options->AppendSwitch("use-native");
  OpenShell(options);
  EXPECT_EQ(!c.native, Window().is_views);
  // For NativeWindowChromeStyle the expected value is the window's own name, read from the same
  // record. The other three cases expect the page's title, set on the origin before the shell
  // opened.
  EXPECT_EQ(c.takes_titles ? u"Prüfung – 試験" : Window().window_name,
            Window().title);

  // Characters beyond the basic plane too: the code units go through as
  // they are. An empty title empties the window's.
  for (const std::u16string title : {u"Ω \U0001F600", u""}) {
    // SetTitle is given UTF-8, while the window's title is compared as UTF-16. The emoji is two
    // code units there, a surrogate pair, so a conversion that handled single units would break
    // it.
    engine_->SetTitle(browser_, CefString(title).ToString());
    engine_->RunUntilIdle();
    EXPECT_EQ(c.takes_titles ? title : Window().window_name, Window().title);
  }
}

INSTANTIATE_TEST_SUITE_P(AllWays,
                         TitleTest,
                         testing::ValuesIn(kTitleCases),
                         [](const testing::TestParamInfo<TitleCase>& info) {
                           // The name becomes the end of the test's name, so each has to be unique
                           // and made of letters, digits or underscores.
                           return info.param.name;
                         });

TEST_F(SimpleHandlerPresentationTest, ViewInNoWindowKeepsEveryTitle) {
  engine_->SetOrigin("https://exam.example/", {.title = "Exam"});
  CefRefPtr<CefBrowserView> view =
      OpenView(new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  // Fetched while the view is still in it: once the view is removed, it has no window to ask for,
  // and the test needs this one to put the view back.
  CefRefPtr<CefWindow> window = view->GetWindow();
  ASSERT_TRUE(window && view->GetBrowser());
  const int id = view->GetBrowser()->GetIdentifier();
  // Shows that titles do arrive while the view is in its window, so the unchanged title further
  // down is due to the removal.
  ASSERT_EQ(u"Exam", engine_->Window(engine_->Browser(id)->window_id)->title);

  window->RemoveAllChildViews();
  engine_->SetTitle(id, "Moved");
  engine_->RunUntilIdle();
  EXPECT_EQ(u"Exam", engine_->Window(engine_->Browser(id)->window_id)->title);
  // Nor does the title go the native way.
  for (const std::string& event : engine_->Events())
    EXPECT_EQ(std::string::npos, event.find("SetWindowTextW")) << event;

  // Back in its window, the view's browser closes with it.
  window->AddChildView(view);
}

// Loses the focus just before each load end reaches the handler, so that
// every load end has to win it back.
class FocusLosingHandler : public SimpleHandler {
 public:
  FocusLosingHandler()
      : SimpleHandler(/*is_alloy_style=*/true, SettingsOf(Profile::kDefault)) {}

  void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                 CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override {
    // The order of the three steps carries the test: the focus goes, the handler under test runs,
    // and only then is the focus read. Whatever focus is found afterwards was won back by
    // SimpleHandler::OnLoadEnd.
    sim::Engine::Get().TakeFocusAway();
    SimpleHandler::OnLoadEnd(browser, frame, httpStatusCode);
    load_ends_.push_back(
        {frame->IsMain(), httpStatusCode,
         sim::Engine::Get().FocusedBrowser() == browser->GetIdentifier()});
  }

  struct LoadEnd {
    bool main_frame;
    int status;
    bool focused_after;
    // Lets the matcher compare whole entries, so a failure in any of the three fields counts.
    bool operator==(const LoadEnd&) const = default;
  };
  std::vector<LoadEnd> load_ends_;
};

TEST_F(SimpleHandlerPresentationTest, EveryLoadEndFocusesTheBrowser) {
  // Whatever the frame and whatever its status.
  engine_->SetOrigin("https://exam.example/",
                     {.status = 200, .frames = {kFrameUrl}});
  // A 404 is an answer, not a failed load, so it arrives through OnLoadEnd with its status and not
  // through OnLoadError.
  engine_->SetOrigin(kFrameUrl, {.status = 404});
  CefRefPtr<FocusLosingHandler> handler(new FocusLosingHandler());
  CefRefPtr<CefBrowserView> view = OpenView(handler);
  ASSERT_TRUE(view->GetBrowser());

  using LoadEnd = FocusLosingHandler::LoadEnd;
  // The order is left open, since either frame may finish first.
  EXPECT_THAT(handler->load_ends_,
              testing::UnorderedElementsAre(LoadEnd{true, 200, true},
                                            LoadEnd{false, 404, true}));
  // One gain at creation, one for each load end.
  EXPECT_EQ(3,
            engine_->Browser(view->GetBrowser()->GetIdentifier())->focus_gains);
}

TEST_F(SimpleHandlerPresentationTest, FailedLoadShowsTheErrorPage) {
  // No origin answers the start address: its host does not resolve.
  OpenShell();
  // Copied out on purpose: Browser() returns a temporary, and a reference into its frames would
  // dangle after this statement.
  const sim::FrameRecord main_frame = Browser().frames.at(0);
  // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
  // when the URL begins with this prefix.
  EXPECT_EQ(0u, main_frame.url.rfind("data:text/html;base64,", 0));
  EXPECT_EQ(
      std::string("<html><body bgcolor=\"white\"><h2>Failed to load URL ") +
          kDefaultStartAddress +
          " with error net::ERR_NAME_NOT_RESOLVED (-105).</h2></body>"
          "</html>",
      main_frame.document);
  // The failed load and the error page that took its place come to one load end together.
  EXPECT_EQ(1, main_frame.loads_ended);
}

TEST_F(SimpleHandlerPresentationTest, ErrorPagesOwnLoadFocusesAgain) {
  engine_->SetOrigin(kDefaultStartAddress, {});
  OpenShell();
  // Without this the focus won while opening would still be held, and the check of has_focus would
  // prove nothing about the error page.
  engine_->TakeFocusAway();
  engine_->Navigate(browser_, "https://unresolvable.example/");
  engine_->RunUntilIdle();
  const sim::BrowserRecord browser = Browser();
  EXPECT_NE(std::string::npos, browser.frames.at(0).document.find(
                                   "Failed to load URL "
                                   "https://unresolvable.example/"));
  EXPECT_TRUE(browser.has_focus);
  // One gain from opening the shell and one after the focus was taken away. The first page's load
  // end found the browser focused already and added none.
  EXPECT_EQ(2, browser.focus_gains);
}

TEST_F(SimpleHandlerPresentationTest, FailedSubFrameShowsTheErrorPageAlone) {
  engine_->SetOrigin(kDefaultStartAddress,
                     {.body = "<p>exam</p>", .frames = {kFrameUrl}});
  // The failure belongs to the frame's URL only, so the main frame still loads its own page and
  // has to keep its address.
  engine_->SetOrigin(
      kFrameUrl, {.failure = sim::LoadFailure{ERR_CONNECTION_REFUSED,
                                              "net::ERR_CONNECTION_REFUSED"}});
  OpenShell();
  const sim::BrowserRecord browser = Browser();
  EXPECT_EQ(kDefaultStartAddress, browser.frames.at(0).url);
  // Guards the index below: the main frame is entry 0 and the frame that failed is entry 1.
  ASSERT_EQ(2u, browser.frames.size());
  EXPECT_NE(std::string::npos,
            browser.frames[1].document.find(
                "with error net::ERR_CONNECTION_REFUSED (-102)."));
}

TEST_F(SimpleHandlerPresentationTest, CancelledLoadKeepsThePage) {
  engine_->SetOrigin(kDefaultStartAddress, {.body = "<p>exam</p>"});
  OpenShell();
  // The address would load if left alone, so the cancellation is the only thing that can go wrong
  // with this navigation.
  engine_->SetOrigin("https://exam.example/slow", {});
  engine_->Navigate(browser_, "https://exam.example/slow");
  // Has to come before RunUntilIdle(), which would otherwise carry the load to its end and leave
  // nothing to cancel.
  engine_->CancelLoad(browser_);
  engine_->RunUntilIdle();
  // An error page would have put a data: address here.
  EXPECT_EQ(std::string::npos, Browser().frames.at(0).url.find("data:"));
}

TEST_F(SimpleHandlerPresentationTest, OnlyAlloyStyleHandlerShowsErrorPages) {
  engine_->SetOrigin("https://exam.example/", {});
  CefRefPtr<CefBrowserView> view =
      OpenView(new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  CefRefPtr<CefBrowser> browser = view->GetBrowser();
  ASSERT_TRUE(browser);
  const int id = browser->GetIdentifier();

  CefRefPtr<SimpleHandler> chrome_style(
      new SimpleHandler(false, SettingsOf(Profile::kDefault)));
  // Called directly on a browser that belongs to another handler. Both calls pass the same
  // arguments, so the style given to the constructor is the only difference between them.
  chrome_style->OnLoadError(browser, browser->GetMainFrame(), ERR_FAILED,
                            "net::ERR_FAILED", "https://exam.example/");
  engine_->RunUntilIdle();
  EXPECT_EQ("https://exam.example/", engine_->Browser(id)->frames.at(0).url);

  CefRefPtr<SimpleHandler> alloy_style(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  alloy_style->OnLoadError(browser, browser->GetMainFrame(), ERR_FAILED,
                           "net::ERR_FAILED", "https://exam.example/");
  engine_->RunUntilIdle();
  EXPECT_NE(std::string::npos, engine_->Browser(id)->frames.at(0).document.find(
                                   "with error net::ERR_FAILED (-2)."));
}

struct ErrorPageCase {
  const char* name;
  const char* failed_url;
  const char* error_text;
  int error_code;
  const char* page;
};

// In the Markup case "<b>&c" must become "&lt;b&gt;&amp;c": the ampersands that escaping itself
// adds are not escaped again. In the Empty case the fixed text stays whole, which leaves two
// spaces between "URL" and "with".
const ErrorPageCase kErrorPageCases[] = {
    {"Plain", "https://exam.example/start", "net::ERR_NAME_NOT_RESOLVED", -105,
     "<html><body bgcolor=\"white\"><h2>Failed to load URL "
     "https://exam.example/start with error net::ERR_NAME_NOT_RESOLVED "
     "(-105).</h2></body></html>"},
    // Markup in either place stays text: it can never open an element.
    {"Markup", "https://x.example/?a=<b>&c=\"d\"'", "<script>alert(1)</script>",
     -2,
     "<html><body bgcolor=\"white\"><h2>Failed to load URL "
     "https://x.example/?a=&lt;b&gt;&amp;c=&quot;d&quot;&#39; with error "
     "&lt;script&gt;alert(1)&lt;/script&gt; (-2).</h2></body></html>"},
    // Already escaped text is escaped again: the page shows what it got.
    {"References", "&amp;", "&#39;", -3,
     "<html><body bgcolor=\"white\"><h2>Failed to load URL &amp;amp; with "
     "error &amp;#39; (-3).</h2></body></html>"},
    {"Empty", "", "", 0,
     "<html><body bgcolor=\"white\"><h2>Failed to load URL  with error  "
     "(0).</h2></body></html>"},
    {"PositiveCode", "https://exam.example/", "Custom", 7,
     "<html><body bgcolor=\"white\"><h2>Failed to load URL "
     "https://exam.example/ with error Custom (7).</h2></body></html>"},
    {"NonAscii", "https://prüfung.example/試験", "Fehler – 失敗", -2147483647,
     "<html><body bgcolor=\"white\"><h2>Failed to load URL "
     "https://prüfung.example/試験 with error Fehler – 失敗 "
     "(-2147483647).</h2></body></html>"},
};

// Needs no engine, as the page is built from its three arguments alone.
class ErrorPageTest : public testing::TestWithParam<ErrorPageCase> {};

TEST_P(ErrorPageTest, BuildsTheExactBytes) {
  const ErrorPageCase& c = GetParam();
  EXPECT_EQ(c.page, BuildErrorPage(c.failed_url, c.error_text, c.error_code));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ErrorPageTest,
                         testing::ValuesIn(kErrorPageCases),
                         [](const auto& info) { return info.param.name; });

// Pages whose Base64 form holds each of the characters that must be
// escaped.
struct DataUriCase {
  const char* name;
  // A std::string and not a char pointer, because EveryByte() begins with a zero byte that would
  // end a C string at once.
  std::string bytes;
  const char* base64_holds;
};

std::string EveryByte() {
  std::string bytes;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int i = 0; i < 256; ++i)
    bytes += static_cast<char>(i);
  return bytes;
}

// Bytes fb ef encode to "++8=" and ff to "/w==". The Padding text has 17 bytes, two over a
// multiple of three, hence one "=". Its literal is split after \xbc because the "f" of "fung"
// would be read as another hex digit.
const DataUriCase kDataUriCases[] = {
    {"Plus", "\xfb\xef", "+="},
    {"Slash", "\xff", "/="},
    {"Padding",
     "<h2>Pr\xc3\xbc"
     "fung</h2>",
     "="},
    {"EveryByte", EveryByte(), "+/="},
    {"Empty", "", ""},
};

class DataUriTest : public testing::TestWithParam<DataUriCase> {};

TEST_P(DataUriTest, DecodesToTheExactBytes) {
  const DataUriCase& c = GetParam();
  const std::string base64 =
      CefBase64Encode(c.bytes.data(), c.bytes.size()).ToString();
  // Finds no position when each listed character occurs in the Base64 form. This makes sure the
  // case really contains what the escaping has to deal with; an empty list passes.
  ASSERT_EQ(std::string::npos,
            std::string(c.base64_holds).find_first_not_of(base64));

  const std::string uri = SimpleHandler::BuildDataUri(c.bytes, "text/html");
  const std::string prefix = "data:text/html;base64,";
  ASSERT_EQ(0u, uri.rfind(prefix, 0));
  const std::string escaped = uri.substr(prefix.size());
  EXPECT_EQ(std::string::npos, escaped.find_first_of("+/="));
  // The two layers are undone one at a time: unescaping must give back the plain Base64, and
  // decoding that must give back the bytes.
  const CefString decoded =
      CefURIDecode(escaped, /*convert_to_utf8=*/true, UU_NORMAL);
  EXPECT_EQ(base64, decoded.ToString());
  EXPECT_EQ(c.bytes, CefBase64Decode(decoded));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DataUriTest,
                         testing::ValuesIn(kDataUriCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
