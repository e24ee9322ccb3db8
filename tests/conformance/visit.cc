/*
 * Drives one browser window through a scenario and turns what its client hears into text entries
 * that can be compared with expected sequences. NavigationClient's callbacks format each call and
 * append it to a Recorder shared with Visit, whose own notes land in the same list in order.
 * Callbacks also advance counters and a closed flag, which Visit's waits poll while the User runs
 * the runtime. A scenario therefore starts a page first, acts, then waits; RecordVisit copies the
 * entries out, and Client and Loaded build the expected ones.
 */
#include "tests/conformance/visit.h"

#include <utility>

namespace {

// An address as the entries show it: its path, or its scheme for one
// without a host.
std::string Shown(const std::string& url) {
  const size_t host = url.find("://");
  if (host == std::string::npos)
    return url.substr(0, url.find(':') + 1);
  const size_t path = url.find('/', host + 3);
  return path == std::string::npos ? "/" : url.substr(path);
}

std::string TransitionName(cef_transition_type_t transition) {
  const unsigned type = transition;
  std::string name;
  // The source sits in the low bits and qualifiers above them, so the mask must come off before
  // comparing. A reload reached through history reads "reload+history"; sources not listed here
  // all read "link".
  switch (type & TT_SOURCE_MASK) {
    case TT_EXPLICIT:
      name = "explicit";
      break;
    case TT_FORM_SUBMIT:
      name = "form";
      break;
    case TT_RELOAD:
      name = "reload";
      break;
    default:
      name = "link";
      break;
  }
  if (type & TT_FORWARD_BACK_FLAG)
    name += "+history";
  return name;
}

std::string TerminationName(cef_termination_status_t status) {
  switch (status) {
    case TS_PROCESS_WAS_KILLED:
      return "killed";
    case TS_PROCESS_CRASHED:
      return "crashed";
    case TS_PROCESS_OOM:
      return "out of memory";
    default:
      return "status " + std::to_string(status);
  }
}

std::string Kind(CefRefPtr<CefFrame> frame) {
  return frame->IsMain() ? "main" : "sub";
}

}  // namespace

NavigationClient::NavigationClient(std::shared_ptr<Recorder> recorder,
                                   std::string refused_url)
    : recorder_(std::move(recorder)), refused_url_(std::move(refused_url)) {}

void NavigationClient::OnAddressChange(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       const CefString& url) {
  Add("OnAddressChange " + Shown(url.ToString()));
}

// Returning true cancels the popup, so no second browser appears. The target loads in the opener's
// main frame even when a sub-frame asked, and that load then adds entries and counts of its own.
bool NavigationClient::OnBeforePopup(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    const CefString& target_url,
    const CefString& target_frame_name,
    cef_window_open_disposition_t target_disposition,
    bool user_gesture,
    const CefPopupFeatures& popupFeatures,
    CefWindowInfo& windowInfo,
    CefRefPtr<CefClient>& client,
    CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue>& extra_info,
    bool* no_javascript_access) {
  Add("OnBeforePopup " + Shown(target_url.ToString()));
  browser->GetMainFrame()->LoadURL(target_url);
  return true;
}

void NavigationClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  Add("OnAfterCreated");
}

void NavigationClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  Add("OnBeforeClose");
  closed_ = true;
}

void NavigationClient::OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                                            bool isLoading,
                                            bool canGoBack,
                                            bool canGoForward) {
  Add(std::string("OnLoadingStateChange ") +
      (isLoading ? "loading" : "settled") + (canGoBack ? " back" : "") +
      (canGoForward ? " forward" : ""));
  // Counts the end of loading however it came about, so a failed load settles too.
  if (!isLoading)
    ++loads_settled_;
}

void NavigationClient::OnLoadStart(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   TransitionType transition_type) {
  // Leaving here also keeps sub-frames out of loads_started_, which AwaitStarted relies on.
  if (!frame->IsMain())
    return;
  Add("OnLoadStart " + Kind(frame) + " " + TransitionName(transition_type));
  ++loads_started_;
}

void NavigationClient::OnLoadEnd(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefFrame> frame,
                                 int httpStatusCode) {
  if (frame->IsMain())
    Add("OnLoadEnd " + Kind(frame) + " " + std::to_string(httpStatusCode));
}

void NavigationClient::OnLoadError(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   ErrorCode errorCode,
                                   const CefString& errorText,
                                   const CefString& failedUrl) {
  if (!frame->IsMain())
    return;
  Add("OnLoadError " + Kind(frame) + " " + std::to_string(errorCode) + " " +
      Shown(failedUrl.ToString()));
  // ERR_ABORTED means the navigation was cancelled, for instance by OnBeforeBrowse, and the
  // current page should stay. Any other failure is replaced by a data page, which is a further
  // load in the entries.
  if (errorCode != ERR_ABORTED)
    frame->LoadURL("data:text/html,failed");
}

bool NavigationClient::OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> frame,
                                      CefRefPtr<CefRequest> request,
                                      bool user_gesture,
                                      bool is_redirect) {
  const std::string url = request->GetURL().ToString();
  // The whole URL is compared, not just the path, and the refusal covers sub-frames too, although
  // only main-frame requests are recorded. Returning true cancels the navigation.
  const bool refuse = url == refused_url_;
  if (frame->IsMain())
    Add("OnBeforeBrowse " + Kind(frame) + " " + Shown(url) + " " +
        TransitionName(request->GetTransitionType()) +
        (user_gesture ? " gesture" : "") + (is_redirect ? " redirect" : "") +
        (refuse ? " -> refused" : ""));
  return refuse;
}

void NavigationClient::OnRenderProcessTerminated(
    CefRefPtr<CefBrowser> browser,
    TerminationStatus status,
    int error_code,
    const CefString& error_string) {
  Add("OnRenderProcessTerminated " + TerminationName(status));
}

void NavigationClient::Add(const std::string& what) {
  recorder_->Add("client", what);
}

Visit::Visit(User& user)
    : user_(user),
      recorder_(std::make_shared<Recorder>()),
      client_(
          new NavigationClient(recorder_, user.SiteUrl(SitePage::kRefused))) {}

// Waits for the window to go while the client and recorder still exist, so `user` must outlive the
// visit. Without a Start there is no window and nothing to do.
Visit::~Visit() {
  if (window_ && !window_->IsClosed()) {
    window_->Close();
    user_.RunUntil([this] { return window_->IsClosed(); });
  }
}

void Visit::Start(SitePage page) {
  // The view and window delegates write to a recorder that nobody reads, which keeps their calls
  // out of the visit's entries.
  const auto noise = std::make_shared<Recorder>();
  view_ = CefBrowserView::CreateBrowserView(
      client_, user_.SiteUrl(page), CefBrowserSettings(), nullptr, nullptr,
      new RecordingBrowserViewDelegate(noise, "view"));
  RecordingWindowDelegate::Options options;
  window_ = CefWindow::CreateTopLevelWindow(
      new RecordingWindowDelegate(noise, "window", view_, options));
}

bool Visit::Open(SitePage page) {
  Start(page);
  return AwaitSettled(1);
}

// `count` is a total since the visit began, not a number of further loads: after Open, the next
// load is number 2. On giving up, the note becomes an entry, so the recorded sequence itself shows
// where the case stopped.
bool Visit::AwaitStarted(int count) {
  if (user_.RunUntil(
          [this, count] { return client_->loads_started() >= count; })) {
    return true;
  }
  Note("gave up waiting for the start of load " + std::to_string(count));
  return false;
}

bool Visit::AwaitSettled(int count) {
  if (user_.RunUntil(
          [this, count] { return client_->loads_settled() >= count; })) {
    // Lets calls that trail the settling one, or a load it sets off, reach the recorder before the
    // scenario acts again.
    user_.RunUntilIdle();
    return true;
  }
  Note("gave up waiting for load " + std::to_string(count));
  return false;
}

void Visit::NoteRequests(SitePage page, const std::string& name) {
  Note(name + " requested " + std::to_string(user_.RequestsFor(page)) +
       " times");
}

// Needs an earlier Start, because window_ is null until then.
void Visit::RequestClose() {
  window_->Close();
}

bool Visit::Close() {
  RequestClose();
  return AwaitClosed();
}

// Waits for the client's OnBeforeClose rather than the window's state, and unlike the load waits
// leaves no note on giving up, so only the result tells.
bool Visit::AwaitClosed() {
  return user_.RunUntil([this] { return client_->closed(); });
}

// Entries hold a close only if the scenario itself closed the visit and waited for it.
Sequence RecordVisit(User& user, Scenario scenario) {
  Visit visit(user);
  scenario(visit);
  // Taken before the visit closes what the case left open.
  return visit.Entries();
}

Sequence Client(std::initializer_list<std::string> calls) {
  Sequence entries;
  for (const std::string& call : calls)
    entries.push_back("client: " + call);
  return entries;
}

// The history and flags arguments carry their own leading space. Loaded("/second", "link", "", "
// back") starts with "OnLoadingStateChange loading" and ends with "OnLoadingStateChange settled
// back". It holds one question and one path, so a redirected load needs its entries spelled out.
Sequence Loaded(const std::string& path,
                const std::string& transition,
                const std::string& history_before,
                const std::string& history_after,
                const std::string& flags) {
  return Client({"OnLoadingStateChange loading" + history_before,
                 "OnBeforeBrowse main " + path + " " + transition + flags,
                 "OnAddressChange " + path, "OnLoadStart main " + transition,
                 "OnLoadEnd main 200",
                 "OnLoadingStateChange settled" + history_after});
}
