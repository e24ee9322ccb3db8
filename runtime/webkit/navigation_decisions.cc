#include "runtime/webkit/navigation_decisions.h"

#include <functional>
#include <optional>
#include <utility>

#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/header_values.h"
#include "runtime/webkit/js_string.h"

namespace wk {

namespace {

// The script world the engine asks the page in: the page's own scripts
// cannot change what it sees there.
constexpr char kEngineWorld[] = "tessera-engine";
// A page that does not answer in this time (a script that never returns)
// is taken to have sub-frames, or a sandboxed frame that asked.
constexpr guint kPageAnswerTimeoutMs = 1000;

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

// Whether the page has sub-frames: the script throws if it has.
constexpr char kHasSubFrames[] = "if (window.length) throw 0; true";

// Whether a frame of the page that shows the document at `referrer` (the
// argument the caller appends, with the closing parenthesis) is
// sandboxed without the right to navigate the top frame: the script throws
// if one is. A referrer of an origin alone (a cross-origin request's) stands
// for every document of that origin, and none (a document that sends no
// referrer) for every document; a sandboxed srcdoc frame's requests carry
// its parent's address.
constexpr char kSandboxedFrameScript[] = R"(
(function (referrer) {
  const wanted = referrer ? new URL(referrer) : null;
  const byOrigin = wanted && wanted.pathname === "/" && !wanted.search;
  const strip = (url) => url.split("#")[0];
  function shows(url) {
    if (!wanted)
      return true;
    try {
      const shown = new URL(url, location.href);
      return byOrigin ? shown.origin === wanted.origin
                      : strip(shown.href) === strip(wanted.href);
    } catch (e) {
      return false;
    }
  }
  function scan(doc) {
    for (const frame of doc.querySelectorAll("iframe, frame")) {
      const sandbox = frame.getAttribute("sandbox");
      if (sandbox !== null &&
          !sandbox.split(/\s+/).includes("allow-top-navigation")) {
        let current = "";
        try { current = frame.contentWindow.location.href; } catch (e) {}
        if (shows(frame.hasAttribute("srcdoc") ? doc.URL : frame.src) ||
            shows(current)) {
          throw 0;
        }
      }
      let inner = null;
      try { inner = frame.contentDocument; } catch (e) {}
      if (inner) scan(inner);
    }
  }
  scan(document);
  return true;
})()";

WebKitURIRequest* RequestOf(WebKitPolicyDecision* decision) {
  return webkit_navigation_action_get_request(
      webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
}

// A question the page answers in the engine's script world; `answered`
// runs with whether the script returned without throwing (false too when
// the page did not answer in time).
struct PageQuestion {
  CefRefPtr<BrowserImpl> browser;
  std::function<void(bool returned)> answered;
  GCancellable* cancellable;
  guint timeout = 0;
};

void Finish(PageQuestion* question, bool returned) {
  if (question->timeout)
    g_source_remove(question->timeout);
  question->answered(returned);
  g_object_unref(question->cancellable);
  delete question;
}

void OnAnswer(GObject* web_view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(
      WEBKIT_WEB_VIEW(web_view), result, &error);
  if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    // The timeout finished it already.
    g_error_free(error);
    return;
  }
  const bool returned = value && !error;
  g_clear_error(&error);
  g_clear_object(&value);
  Finish(static_cast<PageQuestion*>(data), returned);
}

gboolean OnAnswerTimeout(gpointer data) {
  auto* question = static_cast<PageQuestion*>(data);
  question->timeout = 0;
  g_cancellable_cancel(question->cancellable);
  Finish(question, /*returned=*/false);
  return G_SOURCE_REMOVE;
}

void AskPage(BrowserImpl* browser,
             const std::string& script,
             std::function<void(bool returned)> answered) {
  auto* question =
      new PageQuestion{browser, std::move(answered), g_cancellable_new()};
  question->timeout =
      g_timeout_add(kPageAnswerTimeoutMs, OnAnswerTimeout, question);
  webkit_web_view_evaluate_javascript(
      browser->web_view(), script.c_str(), -1, kEngineWorld, nullptr,
      question->cancellable, OnAnswer, question);
}

// Asks the gate about an own load, and starts it when let through.
void ApproveAndLoad(BrowserImpl* browser, core::NavigationFacts navigation) {
  if (!browser->IsOpen() || !browser->web_view())
    return;
  navigation.frame = browser->main_frame();
  WebKitURIRequest* request = webkit_uri_request_new(navigation.url.c_str());
  const bool allowed = browser->navigation().Allow(
      navigation,
      HeaderMapFromSoup(webkit_uri_request_get_http_headers(request)));
  g_object_unref(request);
  if (!allowed)
    return;
  navigation.frame = nullptr;
  browser->decided_navigations().insert(DecidedKey(true, navigation.url));
  browser->set_main_navigation(navigation);
  browser->LoadApproved(navigation);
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
  // The engine's own load, let through as it started.
  if (!navigation.is_redirect && browser->TakeApprovedLoad(navigation.url)) {
    webkit_policy_decision_use(decision);
    return;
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
    case FrameKind::kUnknown: {
      // Held until the page has said whether it has sub-frames.
      g_object_ref(decision);
      CefRefPtr<BrowserImpl> keep(browser);
      AskPage(browser, kHasSubFrames,
              [keep, decision, navigation](bool without_sub_frames) {
                if (!keep->IsOpen() || !keep->web_view()) {
                  webkit_policy_decision_ignore(decision);
                } else if (without_sub_frames) {
                  Decide(keep.get(), decision, navigation, RequestOf(decision),
                         /*is_main=*/true);
                } else {
                  // Its response will name the frame.
                  webkit_policy_decision_use(decision);
                }
                g_object_unref(decision);
              });
      return;
    }
  }
}

void StartOwnLoad(BrowserImpl* browser, core::NavigationFacts navigation) {
  // WebKit reports the address as it parsed it.
  WebKitURIRequest* parsed = webkit_uri_request_new(navigation.url.c_str());
  navigation.url = Text(webkit_uri_request_get_uri(parsed));
  g_object_unref(parsed);
  navigation.frame = nullptr;
  if (!navigation.is_popup_in_place || !navigation.initiator.may_navigate_top) {
    ApproveAndLoad(browser, std::move(navigation));
    return;
  }
  // WebKit did not say whether the frame that asked for this popup is
  // sandboxed; the page can.
  CefRefPtr<BrowserImpl> keep(browser);
  AskPage(browser,
          std::string(kSandboxedFrameScript) +
              JsStringLiteral(navigation.initiator.url) + ")",
          [keep, navigation](bool not_sandboxed) mutable {
            navigation.initiator.may_navigate_top = not_sandboxed;
            ApproveAndLoad(keep.get(), std::move(navigation));
          });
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
