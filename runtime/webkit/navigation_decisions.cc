#include "runtime/webkit/navigation_decisions.h"

#include <optional>
#include <utility>

#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/header_values.h"

namespace wk {

namespace {

// The script world the engine asks the page in: the page's own scripts
// cannot change what it sees there.
constexpr char kEngineWorld[] = "tessera-engine";
// A page that does not answer in this time (a script that never returns)
// is taken to have sub-frames.
constexpr guint kFrameCountTimeoutMs = 1000;

enum class FrameKind { kMain, kSub, kUnknown };

std::string Text(const char* text) {
  return text ? text : "";
}

std::string Header(WebKitURIRequest* request, const char* name) {
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  return Text(headers ? soup_message_headers_get_one(headers, name) : nullptr);
}

std::string DecidedKey(bool is_main, const std::string& url) {
  return (is_main ? "main " : "sub ") + url;
}

// Redirect hops, reloads and history navigations carry the fetch
// destination their first request had; a fresh navigation carries none.
FrameKind KindFromRequest(WebKitURIRequest* request) {
  const std::string destination = Header(request, "Sec-Fetch-Dest");
  if (destination == "document")
    return FrameKind::kMain;
  if (destination == "iframe" || destination == "frame")
    return FrameKind::kSub;
  return FrameKind::kUnknown;
}

core::NavigationFacts FactsOf(WebKitNavigationAction* action) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  core::NavigationFacts navigation;
  navigation.url = Text(webkit_uri_request_get_uri(request));
  navigation.method = Text(webkit_uri_request_get_http_method(request));
  if (navigation.method.empty())
    navigation.method = "GET";
  navigation.user_gesture = webkit_navigation_action_is_user_gesture(action);
  navigation.is_redirect = webkit_navigation_action_is_redirect(action);
  switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
      navigation.is_form_submission = true;
      break;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
      navigation.source = core::NavigationSource::kHistory;
      break;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
      navigation.source = core::NavigationSource::kReload;
      break;
    default:
      break;
  }
  // WebKit itself keeps a frame from navigating where its sandbox or origin
  // forbids; the referrer is what it says of the frame that asked.
  navigation.initiator.url = Header(request, "Referer");
  return navigation;
}

// Asks the gate about `navigation` of the frame `is_main` names, and takes
// `decision` by its answer.
void Decide(BrowserImpl* browser,
            WebKitPolicyDecision* decision,
            core::NavigationFacts navigation,
            WebKitURIRequest* request,
            bool is_main) {
  if (is_main)
    navigation.frame = browser->main_frame();
  else
    navigation.frame = new FrameImpl(browser, false, navigation.url);
  const std::string url = navigation.url;
  if (is_main && !navigation.is_redirect) {
    core::NavigationFacts first = navigation;
    first.frame = nullptr;
    browser->set_main_navigation(std::move(first));
  }
  if (browser->navigation().Allow(
          navigation,
          HeaderMapFromSoup(webkit_uri_request_get_http_headers(request)))) {
    browser->decided_navigations().insert(DecidedKey(is_main, url));
    webkit_policy_decision_use(decision);
    return;
  }
  if (is_main)
    browser->AddRefusedLoad(url);
  webkit_policy_decision_ignore(decision);
}

// A navigation of a page that is being asked whether it has sub-frames.
struct PendingNavigation {
  CefRefPtr<BrowserImpl> browser;
  WebKitPolicyDecision* decision;
  core::NavigationFacts navigation;
  GCancellable* cancellable;
  guint timeout = 0;
};

void Finish(PendingNavigation* pending, bool without_sub_frames) {
  if (pending->timeout)
    g_source_remove(pending->timeout);
  BrowserImpl* browser = pending->browser.get();
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(pending->decision));
  if (!browser->IsOpen() || !browser->web_view()) {
    webkit_policy_decision_ignore(pending->decision);
  } else if (without_sub_frames) {
    Decide(browser, pending->decision, std::move(pending->navigation),
           webkit_navigation_action_get_request(action), /*is_main=*/true);
  } else {
    // Its response will name the frame.
    webkit_policy_decision_use(pending->decision);
  }
  g_object_unref(pending->decision);
  g_object_unref(pending->cancellable);
  delete pending;
}

void OnFrameCount(GObject* web_view, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<PendingNavigation*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(
      WEBKIT_WEB_VIEW(web_view), result, &error);
  if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    // The timeout finished it already.
    g_error_free(error);
    return;
  }
  // The script throws when the page has a sub-frame.
  const bool without_sub_frames = value && !error;
  g_clear_error(&error);
  g_clear_object(&value);
  Finish(pending, without_sub_frames);
}

gboolean OnFrameCountTimeout(gpointer data) {
  auto* pending = static_cast<PendingNavigation*>(data);
  pending->timeout = 0;
  g_cancellable_cancel(pending->cancellable);
  Finish(pending, /*without_sub_frames=*/false);
  return G_SOURCE_REMOVE;
}

// Holds `decision` until the page has said whether it has sub-frames.
void AskFrameCount(BrowserImpl* browser,
                   WebKitPolicyDecision* decision,
                   core::NavigationFacts navigation) {
  auto* pending = new PendingNavigation{
      browser, WEBKIT_POLICY_DECISION(g_object_ref(decision)),
      std::move(navigation), g_cancellable_new()};
  pending->timeout =
      g_timeout_add(kFrameCountTimeoutMs, OnFrameCountTimeout, pending);
  webkit_web_view_evaluate_javascript(
      browser->web_view(), "if (window.length) throw 0; true", -1, kEngineWorld,
      nullptr, pending->cancellable, OnFrameCount, pending);
}

}  // namespace

void DecideNavigation(BrowserImpl* browser,
                      WebKitNavigationPolicyDecision* navigation_decision) {
  auto* decision = WEBKIT_POLICY_DECISION(navigation_decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(
          navigation_decision);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  core::NavigationFacts navigation = FactsOf(action);
  if (!navigation.is_redirect) {
    if (std::optional<core::NavigationFacts> own =
            browser->TakeClientLoad(navigation.url)) {
      own->is_redirect = false;
      Decide(browser, decision, std::move(*own), request, /*is_main=*/true);
      return;
    }
  }
  switch (KindFromRequest(request)) {
    case FrameKind::kMain:
      // A redirect hop stays the navigation it continues: the client's,
      // a popup's, a form's.
      if (navigation.is_redirect) {
        if (const std::optional<core::NavigationFacts>& first =
                browser->main_navigation()) {
          const core::NavigationFacts hop = navigation;
          navigation = *first;
          navigation.url = hop.url;
          navigation.method = hop.method;
          navigation.is_redirect = true;
          navigation.user_gesture = false;
        }
      }
      Decide(browser, decision, std::move(navigation), request, true);
      return;
    case FrameKind::kSub:
      Decide(browser, decision, std::move(navigation), request, false);
      return;
    case FrameKind::kUnknown:
      AskFrameCount(browser, decision, std::move(navigation));
      return;
  }
}

bool AllowAtResponse(BrowserImpl* browser,
                     CefRefPtr<FrameImpl> frame,
                     WebKitURIRequest* request) {
  const std::string url = Text(webkit_uri_request_get_uri(request));
  auto& decided = browser->decided_navigations();
  if (const auto it = decided.find(DecidedKey(frame->IsMain(), url));
      it != decided.end()) {
    decided.erase(it);
    return true;
  }
  core::NavigationFacts navigation;
  navigation.frame = frame.get();
  navigation.url = url;
  navigation.method = Text(webkit_uri_request_get_http_method(request));
  if (navigation.method.empty())
    navigation.method = "GET";
  navigation.initiator.url = Header(request, "Referer");
  return browser->navigation().Allow(
      navigation,
      HeaderMapFromSoup(webkit_uri_request_get_http_headers(request)));
}

}  // namespace wk
