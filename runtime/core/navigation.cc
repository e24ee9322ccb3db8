/*
 * Decides whether a frame may change its document and reports the resulting loads to the client's
 * handlers in a fixed order. Allow applies the runtime's own refusals before it asks
 * OnBeforeBrowse; Committed and then Finished or Failed report what became of the load. The two
 * halves share state: Allow stores the transition that Committed hands to OnLoadStart, and marks
 * the main frame's load open so that LoadingChanged holds back an early end. Handlers may close
 * the browser, which is why IsOpen is tested repeatedly along the way.
 */
#include "runtime/core/navigation.h"

#include <algorithm>
#include <cctype>

#include "include/cef_request_handler.h"
#include "runtime/common/request_impl.h"
#include "runtime/core/browser.h"

namespace core {

namespace {

constexpr char kAbortedText[] = "net::ERR_ABORTED";

bool IsWebScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https";
}

// Flags are ORed onto a base type, so a redirected client load comes out as TT_EXPLICIT with
// TT_SERVER_REDIRECT_FLAG, and a step back in history as TT_LINK with TT_FORWARD_BACK_FLAG.
cef_transition_type_t TransitionOf(const NavigationFacts& navigation) {
  unsigned type = TT_LINK;
  switch (navigation.source) {
    case NavigationSource::kClient:
      type = TT_EXPLICIT;
      break;
    case NavigationSource::kPage:
    case NavigationSource::kDrop:
      type = navigation.is_form_submission ? TT_FORM_SUBMIT : TT_LINK;
      break;
    case NavigationSource::kHistory:
      type = TT_LINK | TT_FORWARD_BACK_FLAG;
      break;
    case NavigationSource::kReload:
      type = TT_RELOAD;
      break;
  }
  if (navigation.is_redirect)
    type |= TT_SERVER_REDIRECT_FLAG;
  return static_cast<cef_transition_type_t>(type);
}

// The scheme of `url`, lower-case; empty when it has none.
std::string SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url[0]))) {
    return std::string();
  }
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' &&
        c != '.') {
      return std::string();
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

}  // namespace

Navigation::Navigation(Browser& browser) : browser_(browser) {}

NavigationFacts Navigation::FromClient(CefRefPtr<CefFrame> frame,
                                       const std::string& url) const {
  NavigationFacts navigation;
  navigation.frame = frame;
  navigation.url = url;
  // Only a main-frame load made while a PopupDecision lives counts as the popup; a subframe load
  // made meanwhile stays the client's own. Marking it kPage subjects it to the page's rules in
  // RuntimeRefusal, the ban on file addresses included.
  if (popup_ && frame->IsMain()) {
    navigation.source = NavigationSource::kPage;
    navigation.initiator = popup_->initiator;
    navigation.user_gesture = popup_->user_gesture;
    navigation.is_popup_in_place = true;
  } else {
    navigation.source = NavigationSource::kClient;
  }
  return navigation;
}

std::optional<std::string> Navigation::RuntimeRefusal(
    const NavigationFacts& navigation) const {
  const std::string scheme = SchemeOf(navigation.url);
  const bool from_client = navigation.source == NavigationSource::kClient;
  // A page never reaches the machine's files, however it asks: a link, a
  // popup, a redirect, or a file the user dropped.
  if (scheme == "file" && !from_client)
    return "a file address not loaded by the client";
  if (navigation.is_popup_in_place) {
    if (!IsWebScheme(scheme) && scheme != "blob")
      return "a popup loaded in place to a non-web address";
    if (!navigation.initiator.may_navigate_top)
      return "a popup loaded in place by a frame that may not navigate the "
             "top frame";
  }
  if (navigation.source == NavigationSource::kDrop && !IsWebScheme(scheme))
    return "a drop of a non-web address";
  if (navigation.frame->IsMain() && !from_client &&
      !navigation.initiator.may_navigate_top) {
    return "a frame that may not navigate the top frame";
  }
  return std::nullopt;
}

// The reason goes to the trace only. The client sees a plain ERR_ABORTED through Failed, which for
// the main frame also closes an open load and releases a held loading state.
void Navigation::Refuse(const NavigationFacts& navigation,
                        const std::string& why) {
  browser_.Trace("navigation refused (" + why + "): " + navigation.url);
  Failed(navigation.frame, ERR_ABORTED, kAbortedText, navigation.url);
}

bool Navigation::Allow(const NavigationFacts& navigation,
                       const CefRequest::HeaderMap& headers) {
  if (!browser_.IsOpen())
    return false;
  CefRefPtr<Browser> keep(&browser_);
  const bool is_main = navigation.frame->IsMain();
  // The main frame counts as loading from the moment its navigation is
  // asked about, so that a refusal ends a load the client saw start.
  const bool started_loading = is_main && !navigation.is_redirect && !loading_;
  if (started_loading)
    LoadingChanged(true, can_go_back_, can_go_forward_);

  std::optional<std::string> refusal = RuntimeRefusal(navigation);
  if (!refusal) {
    CefRefPtr<cef_runtime::RequestImpl> request =
        new cef_runtime::RequestImpl();
    request->SetURL(navigation.url);
    request->SetMethod(navigation.method);
    request->SetHeaderMap(headers);
    request->set_resource_type(is_main ? RT_MAIN_FRAME : RT_SUB_FRAME);
    request->set_transition_type(TransitionOf(navigation));
    // Comes after the setters, because a read-only request no longer accepts changes.
    request->SetReadOnly(true);
    auto handler = browser_.RequestHandler();
    if (handler && handler->OnBeforeBrowse(
                       &browser_, navigation.frame, request.get(),
                       navigation.user_gesture, navigation.is_redirect)) {
      refusal = "OnBeforeBrowse";
    }
  }
  if (refusal) {
    // OnBeforeBrowse may have closed the browser, and OnLoadError inside Refuse may do so too,
    // hence one test before each report.
    if (browser_.IsOpen())
      Refuse(navigation, *refusal);
    // Ends only a loading state that this call began, and only after OnLoadError.
    if (started_loading && browser_.IsOpen())
      LoadingChanged(false, can_go_back_, can_go_forward_);
    return false;
  }
  if (!browser_.IsOpen())
    return false;
  // Each allowed redirect hop overwrites the entry, so OnLoadStart gets the last hop's transition
  // with its redirect flag.
  transitions_[navigation.frame->GetIdentifier().ToString()] =
      TransitionOf(navigation);
  if (is_main)
    main_load_open_ = true;
  return true;
}

void Navigation::LoadingChanged(bool loading,
                                bool can_go_back,
                                bool can_go_forward) {
  // The client hears that loading ended only after the load's own end.
  if (!loading && main_load_open_) {
    // A further end reported meanwhile overwrites these flags, so the newest history state is the
    // one delivered.
    settled_early_ = std::make_pair(can_go_back, can_go_forward);
    return;
  }
  // Once loading starts again a held end is obsolete; delivering it later would tell the client
  // that the running load was over.
  settled_early_.reset();
  if (!browser_.IsOpen() ||
      (loading == loading_ && can_go_back == can_go_back_ &&
       can_go_forward == can_go_forward_)) {
    return;
  }
  CefRefPtr<Browser> keep(&browser_);
  // Stored before the handler runs, so that a load started from inside OnLoadingStateChange is
  // compared with the new state.
  loading_ = loading;
  can_go_back_ = can_go_back;
  can_go_forward_ = can_go_forward;
  if (auto handler = browser_.LoadHandler())
    handler->OnLoadingStateChange(&browser_, loading, can_go_back,
                                  can_go_forward);
}

void Navigation::Committed(CefRefPtr<CefFrame> frame, const std::string& url) {
  if (!browser_.IsOpen())
    return;
  CefRefPtr<Browser> keep(&browser_);
  if (frame->IsMain()) {
    if (auto handler = browser_.DisplayHandler())
      handler->OnAddressChange(&browser_, frame, url);
  }
  browser_.RecordLoad(frame, LoadReport::kStart, url);
  const std::string id = frame->GetIdentifier().ToString();
  const auto it = transitions_.find(id);
  const cef_transition_type_t transition =
      it == transitions_.end() ? TT_LINK : it->second;
  // One commit uses the transition up. A later commit of this frame that did not pass Allow then
  // reports TT_LINK rather than a stale type.
  if (it != transitions_.end())
    transitions_.erase(it);
  if (auto handler = browser_.LoadHandler(); handler && browser_.IsOpen())
    handler->OnLoadStart(&browser_, frame, transition);
}

void Navigation::Finished(CefRefPtr<CefFrame> frame, int http_status) {
  if (!browser_.IsOpen())
    return;
  CefRefPtr<Browser> keep(&browser_);
  browser_.RecordLoad(frame, LoadReport::kEnd, std::to_string(http_status));
  if (auto handler = browser_.LoadHandler())
    handler->OnLoadEnd(&browser_, frame, http_status);
  if (frame->IsMain())
    FlushSettled();
}

void Navigation::FlushSettled() {
  // Cleared first: with the load still marked open, LoadingChanged would put the end straight back
  // into settled_early_.
  main_load_open_ = false;
  if (std::optional<std::pair<bool, bool>> flags =
          std::exchange(settled_early_, std::nullopt)) {
    LoadingChanged(false, flags->first, flags->second);
  }
}

void Navigation::Failed(CefRefPtr<CefFrame> frame,
                        cef_errorcode_t error,
                        const std::string& error_text,
                        const std::string& url) {
  if (!browser_.IsOpen())
    return;
  CefRefPtr<Browser> keep(&browser_);
  // This navigation will not commit, so its transition must not be left for the frame's next
  // commit.
  transitions_.erase(frame->GetIdentifier().ToString());
  browser_.RecordLoad(frame, LoadReport::kError,
                      std::to_string(error) + " " + url);
  if (auto handler = browser_.LoadHandler())
    handler->OnLoadError(&browser_, frame, error, error_text, url);
  if (frame->IsMain())
    FlushSettled();
}

void Navigation::EndPage() {
  transitions_.clear();
  main_load_open_ = false;
  // Held flags are newer than the stored ones and win. Without them the stored ones are repeated,
  // and LoadingChanged stays silent if the page was not loading.
  const std::pair<bool, bool> flags =
      std::exchange(settled_early_, std::nullopt)
          .value_or(std::make_pair(can_go_back_, can_go_forward_));
  LoadingChanged(false, flags.first, flags.second);
}

void Navigation::TitleChanged(const std::string& title) {
  if (!browser_.IsOpen() || title == title_)
    return;
  CefRefPtr<Browser> keep(&browser_);
  title_ = title;
  browser_.Trace("OnTitleChange " + title);
  if (auto handler = browser_.DisplayHandler())
    handler->OnTitleChange(&browser_, title);
}

Navigation::PopupDecision::PopupDecision(Navigation& navigation,
                                         const Initiator& initiator,
                                         bool user_gesture)
    : navigation_(navigation) {
  // Decisions must not nest, because the destructor clears popup_ instead of restoring an earlier
  // value.
  navigation_.popup_ = PendingPopup{initiator, user_gesture};
}

Navigation::PopupDecision::~PopupDecision() {
  navigation_.popup_.reset();
}

}  // namespace core
