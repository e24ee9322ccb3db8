// What a page asks of the desktop, as the runtime puts it to a client: the
// client answers at once or later, once; what it leaves alone or forgets has
// a safe end; and navigation and fullscreen can be refused.

#include <string>
#include <thread>
#include <vector>

#include "gmock/gmock.h"
#include "tests/sim/sim_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Takes every request and keeps its callback for the test to answer, or
// leaves requests to the runtime with `take` false.
class DesktopClient : public TestClient,
                      public CefClipboardHandler,
                      public CefDialogHandler,
                      public CefDragHandler,
                      public CefPermissionHandler,
                      public CefPrintHandler {
 public:
  // Returned by the four handlers that are given a callback: file dialog, media access, permission
  // prompt and print dialog. True means the client will answer through the callback; false leaves
  // the request to the runtime.
  bool take = true;
  // This and the three flags below are returned as they stand by the drag and clipboard handlers,
  // where true is the refusal. Those requests carry no callback, so the return value is the whole
  // answer.
  bool refuse_drags = false;
  bool keep_drags_inside = false;
  bool refuse_clipboard_writes = false;
  bool refuse_clipboard_reads = false;
  // One slot for each kind of request: a second request of the same kind replaces the first
  // callback and drops this reference to it. TearDown empties all four.
  CefRefPtr<CefFileDialogCallback> file_dialog;
  CefRefPtr<CefPrintDialogCallback> print_dialog;
  CefRefPtr<CefMediaAccessCallback> media_access;
  CefRefPtr<CefPermissionPromptCallback> prompt;
  // Id of the latest prompt, kept so that OnDismissPermissionPrompt can tell whether the prompt
  // that ended is the one that was shown.
  uint64_t prompt_id = 0;
  // Keep the callbacks; otherwise they are released unanswered.
  bool keep_callbacks = true;

  CefRefPtr<CefClipboardHandler> GetClipboardHandler() override { return this; }
  CefRefPtr<CefDialogHandler> GetDialogHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override {
    return this;
  }
  CefRefPtr<CefPrintHandler> GetPrintHandler() override { return this; }

  bool OnFileDialog(CefRefPtr<CefBrowser> browser,
                    FileDialogMode mode,
                    const CefString& title,
                    const CefString& default_file_path,
                    const std::vector<CefString>& accept_filters,
                    const std::vector<CefString>& accept_extensions,
                    const std::vector<CefString>& accept_descriptions,
                    CefRefPtr<CefFileDialogCallback> callback) override {
    Record("OnFileDialog " + std::to_string(mode));
    // With keep_callbacks false and take true, the client claims the request but holds no
    // reference, so the callback goes unanswered once the caller lets go of it.
    if (keep_callbacks)
      file_dialog = callback;
    return take;
  }
  // The record holds a count of file names, not the names, and the mask as a number: mask=3 is
  // copy (1) plus link (2).
  bool OnDragEnter(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefDragData> data,
                   DragOperationsMask mask) override {
    std::vector<CefString> names;
    data->GetFileNames(names);
    Record("OnDragEnter file=" + std::to_string(data->IsFile()) +
           " link=" + data->GetLinkURL().ToString() + " files=" +
           std::to_string(names.size()) + " mask=" + std::to_string(mask));
    return refuse_drags;
  }
  bool OnStartDragging(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefDragData> data,
                       DragOperationsMask mask) override {
    Record("OnStartDragging link=" + data->GetLinkURL().ToString() +
           " text=" + data->GetFragmentText().ToString() +
           " mask=" + std::to_string(mask));
    // True tells the runtime not to start the desktop's own drag, which the engine logs as "drag
    // out: kept inside".
    return keep_drags_inside;
  }
  bool OnClipboardWrite(CefRefPtr<CefBrowser> browser,
                        ClipboardType type) override {
    // The type is recorded as its number: 0 is the copy and paste clipboard, 1 the selection.
    Record("OnClipboardWrite " + std::to_string(type));
    return refuse_clipboard_writes;
  }
  bool OnClipboardRead(CefRefPtr<CefBrowser> browser,
                       ClipboardType type) override {
    Record("OnClipboardRead " + std::to_string(type));
    return refuse_clipboard_reads;
  }
  bool OnRequestMediaAccessPermission(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      const CefString& requesting_origin,
      uint32_t requested_permissions,
      CefRefPtr<CefMediaAccessCallback> callback) override {
    Record("OnRequestMediaAccessPermission " + requesting_origin.ToString() +
           " " + std::to_string(requested_permissions));
    if (keep_callbacks)
      media_access = callback;
    return take;
  }
  bool OnShowPermissionPrompt(
      CefRefPtr<CefBrowser> browser,
      uint64_t id,
      const CefString& requesting_origin,
      uint32_t requested_permissions,
      CefRefPtr<CefPermissionPromptCallback> callback) override {
    Record("OnShowPermissionPrompt " + requesting_origin.ToString() + " " +
           std::to_string(requested_permissions));
    // Stored even when the callback is not kept, as the prompt's end is reported by id and not
    // through the callback.
    prompt_id = id;
    if (keep_callbacks)
      prompt = callback;
    return take;
  }
  // Records whether the ids match instead of the id itself, so expectations don't depend on how
  // the engine numbers prompts. The result follows as a number: acceptance gives "same id 0".
  void OnDismissPermissionPrompt(
      CefRefPtr<CefBrowser> browser,
      uint64_t id,
      cef_permission_request_result_t result) override {
    Record("OnDismissPermissionPrompt " +
           std::string(id == prompt_id ? "same id " : "other id ") +
           std::to_string(result));
  }
  void OnPrintStart(CefRefPtr<CefBrowser> browser) override {
    Record("OnPrintStart");
  }
  bool OnPrintDialog(CefRefPtr<CefBrowser> browser,
                     bool has_selection,
                     CefRefPtr<CefPrintDialogCallback> callback) override {
    Record("OnPrintDialog");
    if (keep_callbacks)
      print_dialog = callback;
    return take;
  }
  void OnPrintReset(CefRefPtr<CefBrowser> browser) override {
    Record("OnPrintReset");
  }

 private:
  // One reference count serves the object through all its handler bases, so a CefRefPtr to any of
  // them keeps the whole client alive.
  IMPLEMENT_REFCOUNTING(DesktopClient);
};

class DesktopRequestsTest : public SimTest {
 protected:
  // The client must be swapped after the base set-up and before the browser opens, since the
  // browser takes its handlers from client_. From then on client_ and desktop_ are the same
  // object: tests set the desktop flags through one and read the recorded calls through the other.
  void SetUp() override {
    SimTest::SetUp();
    client_ = desktop_.get();
    // Must be in place before OpenViewsBrowser, or the creation call would pass and browser_ would
    // stay null.
    desktop_->after_created = [this](CefRefPtr<CefBrowser> browser) {
      browser_ = browser;
    };
    OpenViewsBrowser();
  }

  // References go first and the base shuts down last. browser_ counts here as much as the
  // callbacks do.
  void TearDown() override {
    browser_ = nullptr;
    // Callbacks still held would hold the browser past shutdown.
    desktop_->file_dialog = nullptr;
    desktop_->print_dialog = nullptr;
    desktop_->media_access = nullptr;
    desktop_->prompt = nullptr;
    SimTest::TearDown();
  }

  // What became of each request in browser 1, in order, as the engine logged it. Tests compare it
  // with client_->Names(), which tells what the client was asked. It is a copy, so it must be
  // fetched again after more work has run.
  std::vector<std::string> Desktop() const {
    return engine_->Browser(1)->desktop;
  }

  // Created with the fixture, which the test framework builds anew for each test, so flags and
  // recorded calls don't carry over.
  CefRefPtr<DesktopClient> desktop_ = new DesktopClient();
  CefRefPtr<CefBrowser> browser_;
};

TEST_F(DesktopRequestsTest, AnswerArrivesLaterAndOnlyTheFirstCounts) {
  engine_->OpenFileChooser(1, FILE_DIALOG_OPEN_MULTIPLE);
  engine_->RunUntilIdle();
  // The client has been asked by now but has not answered, so the engine must have no outcome yet.
  EXPECT_THAT(Desktop(), IsEmpty());
  ASSERT_TRUE(desktop_->file_dialog);
  desktop_->file_dialog->Continue({"/tmp/a.txt", "/tmp/b.txt"});
  // The second answer must be dropped: had it counted, the log would show a cancelled entry beside
  // the chosen files or in their place.
  desktop_->file_dialog->Cancel();
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(),
              ElementsAre("file chooser: chose /tmp/a.txt /tmp/b.txt"));
}

TEST_F(DesktopRequestsTest, CallbacksReleasedUnansweredEndSafely) {
  // take stays true, so the runtime may not step in with a dialog of its own. Each request has to
  // end through the release of its callback, and each kind has its own negative outcome.
  desktop_->keep_callbacks = false;
  engine_->OpenFileChooser(1);
  engine_->Print(1);
  engine_->RequestMediaAccess(1, CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE);
  engine_->RequestPermission(1, CEF_PERMISSION_TYPE_GEOLOCATION);
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(),
              ElementsAre("file chooser: cancelled", "print: cancelled",
                          "media access: denied", "permission: dismissed"));
}

TEST_F(DesktopRequestsTest, RequestsTheClientDeclinesGoToTheRuntimeAlone) {
  // keep_callbacks stays true, so the test still holds the three callbacks while the runtime
  // handles the requests itself. A second entry for any of them would mean that a declined
  // callback had also answered.
  desktop_->take = false;
  engine_->OpenFileChooser(1);
  engine_->RequestMediaAccess(1, CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE);
  engine_->RequestPermission(1, CEF_PERMISSION_TYPE_NOTIFICATIONS);
  engine_->RunUntilIdle();
  // Once each: the declined callbacks give no second answer.
  EXPECT_THAT(Desktop(), ElementsAre("file chooser: runtime dialog",
                                     "media access: runtime prompt",
                                     "permission: runtime prompt"));
}

TEST_F(DesktopRequestsTest, CaptureIsGrantedOnlyForWhatWasAsked) {
  engine_->RequestMediaAccess(1, CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE);
  engine_->RunUntilIdle();
  ASSERT_TRUE(desktop_->media_access);
  // From a thread of the client's own, as a prompt of its own might.
  std::thread answer([this] {
    // The answer offers more than was asked: device video (2) and desktop video (8) make 10. Only
    // the bits also in the request count, so 10 & 2 leaves the "granted 2" expected below.
    desktop_->media_access->Continue(
        CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE |
        CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE);
  });
  // Joined before the engine runs again, so the answer has been given by the time RunUntilIdle
  // looks for work.
  answer.join();
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(), ElementsAre("media access: granted 2"));
  EXPECT_THAT(client_->Names(),
              testing::Contains("OnRequestMediaAccessPermission "
                                "https://start.example 2"));
}

TEST_F(DesktopRequestsTest, PrintJobRunsStartDialogReset) {
  engine_->Print(1);
  engine_->RunUntilIdle();
  ASSERT_TRUE(desktop_->print_dialog);
  // Null print settings still count as going ahead; turning the job down is what Cancel is for.
  desktop_->print_dialog->Continue(nullptr);
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(), ElementsAre("print: printed"));
  const std::vector<std::string> names = client_->Names();
  // Only the last three calls are compared, as opening the browser recorded others before them.
  // The iterator arithmetic needs at least three calls in the list.
  EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
              ElementsAre("OnPrintStart", "OnPrintDialog", "OnPrintReset"));
}

TEST_F(DesktopRequestsTest, PromptEndIsReportedWithItsId) {
  engine_->RequestPermission(1, CEF_PERMISSION_TYPE_CLIPBOARD);
  engine_->RunUntilIdle();
  ASSERT_TRUE(desktop_->prompt);
  desktop_->prompt->Continue(CEF_PERMISSION_RESULT_ACCEPT);
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(), ElementsAre("permission: accepted"));
  // The end of the prompt is the last thing the client hears, and 0 is the number of
  // CEF_PERMISSION_RESULT_ACCEPT.
  EXPECT_EQ("OnDismissPermissionPrompt same id 0", client_->Names().back());
}

TEST_F(DesktopRequestsTest, DragEnteringShowsWhatItCarries) {
  // Two files are carried and the client sees both, but the drop opens only the first: the log
  // below names a.pdf alone.
  engine_->DropOn(1, {.file_paths = {"/home/u/a.pdf", "/home/u/b.pdf"}});
  engine_->RunUntilIdle();
  EXPECT_THAT(client_->Names(),
              testing::Contains("OnDragEnter file=1 link= files=2 mask=3"));
  // Set only after the first drop has run its course, so the refusal applies to the link alone.
  desktop_->refuse_drags = true;
  engine_->DropOn(1, {.link_url = "https://elsewhere.example/"});
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(), ElementsAre("drop: opened file:///home/u/a.pdf",
                                     "drop: refused"));
}

TEST_F(DesktopRequestsTest, DragFromThePageIsAskedAboutBeforeItLeaves) {
  engine_->DragOutOf(1, {.link_url = "https://start.example/answers"});
  // Changed without running the engine in between. The first drag is still expected to leave the
  // page, so DragOutOf has to ask the client before it returns.
  desktop_->keep_drags_inside = true;
  engine_->DragOutOf(1, {.text = "question 3"});
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(), ElementsAre("drag out: dropped outside",
                                     "drag out: kept inside"));
  const std::vector<std::string> names = client_->Names();
  EXPECT_THAT(std::vector<std::string>(names.end() - 2, names.end()),
              ElementsAre("OnStartDragging "
                          "link=https://start.example/answers text= mask=3",
                          "OnStartDragging link= text=question 3 mask=3"));
}

// Each way across the desktop's clipboards, asked with the clipboard it
// crosses; a refusal leaves the other side as it was.
TEST_F(DesktopRequestsTest, ClipboardCrossingsAreAskedAndCanBeRefused) {
  // Fills the selection from outside the page, so the paste below has a text that no copy in this
  // test could have put there.
  engine_->SetDesktopClipboard(CEF_CLIPBOARD_SELECTION, "from another program");
  engine_->CopyFromPage(1, CEF_CLIPBOARD_COPY_PASTE, "question 1");
  engine_->PasteIntoPage(1, CEF_CLIPBOARD_SELECTION);
  // The refusals start halfway: the first copy and paste have been decided by now, and the next
  // two cross the same clipboards the other way round.
  desktop_->refuse_clipboard_writes = true;
  desktop_->refuse_clipboard_reads = true;
  engine_->CopyFromPage(1, CEF_CLIPBOARD_SELECTION, "question 2");
  engine_->PasteIntoPage(1, CEF_CLIPBOARD_COPY_PASTE);
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(), ElementsAre("copy to clipboard: written",
                                     "paste from selection: from another "
                                     "program",
                                     "copy to selection: refused",
                                     "paste from clipboard: refused"));
  // The refused copy of "question 2" must not reach the selection, and the refused paste must
  // leave "question 1" on the clipboard. Both still hold what they had before the refusals.
  EXPECT_EQ("question 1", engine_->DesktopClipboard(CEF_CLIPBOARD_COPY_PASTE));
  EXPECT_EQ("from another program",
            engine_->DesktopClipboard(CEF_CLIPBOARD_SELECTION));
  const std::vector<std::string> names = client_->Names();
  // Write and read alternate, each with its clipboard's number: 0 for copy and paste, 1 for the
  // selection. Refused crossings are recorded as well, since the client has to be asked before it
  // can refuse.
  EXPECT_THAT(std::vector<std::string>(names.end() - 4, names.end()),
              ElementsAre("OnClipboardWrite 0", "OnClipboardRead 1",
                          "OnClipboardWrite 1", "OnClipboardRead 0"));
}

TEST_F(DesktopRequestsTest, FullscreenRefusedWhileItIsAnnounced) {
  // The client turns fullscreen down during the announcement itself. The change is therefore
  // announced twice, true and then false, while the engine logs a single outcome, "refused", and
  // never "entered".
  client_->refuse_fullscreen = true;
  engine_->RequestFullscreen(1, true);
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(), ElementsAre("fullscreen: refused"));
  EXPECT_FALSE(browser_->GetHost()->IsFullscreen());
  const std::vector<std::string> names = client_->Names();
  EXPECT_THAT(std::vector<std::string>(names.end() - 2, names.end()),
              ElementsAre("OnFullscreenModeChange true",
                          "OnFullscreenModeChange false"));
  // The window is checked besides the host, as the browser's own state and the window's could come
  // apart.
  EXPECT_FALSE(engine_->Window(1)->fullscreen);
}

TEST_F(DesktopRequestsTest, ClientEndsFullscreenItAllowed) {
  engine_->RequestFullscreen(1, true);
  engine_->RunUntilIdle();
  EXPECT_TRUE(engine_->Window(1)->fullscreen);
  EXPECT_TRUE(browser_->GetHost()->IsFullscreen());
  // The argument says that leaving fullscreen will resize the view. The change is checked only
  // after the engine has run.
  browser_->GetHost()->ExitFullscreen(true);
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(),
              ElementsAre("fullscreen: entered", "fullscreen: left"));
  EXPECT_FALSE(engine_->Window(1)->fullscreen);
  EXPECT_FALSE(browser_->GetHost()->IsFullscreen());
  EXPECT_EQ("OnFullscreenModeChange false", client_->Names().back());
}

TEST_F(DesktopRequestsTest, RedirectIsAskedAboutAndCanBeCancelled) {
  engine_->SetOrigin("https://start.example/out",
                     {.redirect_to = "https://elsewhere.example/"});
  // The target is served, so only the client's refusal can keep the page from getting there.
  engine_->SetOrigin("https://elsewhere.example/", sim::Page());
  // Matches the redirect's target alone. The first address passes, and the navigation is stopped
  // at its second step, when the client is asked again with "redirect" in the record.
  client_->cancel_navigation = [](const std::string& url) {
    return url == "https://elsewhere.example/";
  };
  engine_->Navigate(1, "https://start.example/out");
  engine_->RunUntilIdle();
  EXPECT_THAT(client_->Names(),
              testing::IsSupersetOf(
                  {"OnBeforeBrowse https://start.example/out main",
                   "OnBeforeBrowse https://elsewhere.example/ main redirect"}));
  // The cancelled navigation leaves the main frame on the page it had, not on /out.
  EXPECT_EQ(kStartUrl, engine_->Browser(1)->frames[0].url);
}

// A close dismisses the runtime's dialogs before it asks the page: a page
// with a dialog on show may not be able to answer.
TEST_F(DesktopRequestsTest, CloseDismissesTheRuntimesDialogsOnShow) {
  // Makes the runtime show its own file dialog; one taken by the client would not be the runtime's
  // to dismiss.
  desktop_->take = false;
  engine_->OpenFileChooser(1);
  engine_->RunUntilIdle();
  // False means the close has begun but is not finished. The browser is closed only once the
  // engine has run.
  EXPECT_FALSE(browser_->GetHost()->TryCloseBrowser());
  engine_->RunUntilIdle();
  EXPECT_THAT(Desktop(), ElementsAre("file chooser: runtime dialog",
                                     "file chooser: runtime dialog dismissed"));
  EXPECT_TRUE(engine_->Browser(1)->closed);
}

// Once the page has agreed or was not asked, the browser opens no dialog:
// its close would wait on it. The client is not asked either.
TEST_F(DesktopRequestsTest, BrowserThatIsGoingOpensNoDialog) {
  desktop_->take = false;
  // A forced close does not ask the page. The engine is not run before the two requests, so they
  // reach a browser that is going but not yet gone.
  browser_->GetHost()->CloseBrowser(/*force_close=*/true);
  engine_->OpenFileChooser(1);
  engine_->Print(1);
  engine_->RunUntilIdle();
  // With take false a live browser would log "runtime dialog" for the file chooser, so "cancelled"
  // shows that none was opened.
  EXPECT_THAT(Desktop(),
              ElementsAre("file chooser: cancelled", "print: cancelled"));
  for (const std::string& call : client_->Names()) {
    EXPECT_FALSE(call.starts_with("OnFileDialog") ||
                 call.starts_with("OnPrint"))
        << call;
  }
  EXPECT_TRUE(engine_->Browser(1)->closed);
}

}  // namespace
