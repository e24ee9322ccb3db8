/*
 * Takes a frame's load along one path: Load queues Navigate, which asks the gate and then commits
 * a local URL directly or fetches a remote one; Commit starts the sub-frames and sub-resources,
 * and EndLoad reports the end. The steps share the frame's FrameLoad, whose generation number ties
 * queued tasks and answers to the load that began them. Client callbacks may navigate or close the
 * browser in the middle of a step, so the code checks IsCurrent before it goes on.
 */
#include "runtime/sim/navigator.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/data_url.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/header_util.h"
#include "runtime/sim/network.h"
#include "runtime/sim/popups.h"
#include "runtime/sim/request_impl.h"
#include "runtime/sim/task_loop.h"
#include "runtime/sim/web.h"

namespace sim {

namespace {

constexpr char kDocumentAccept[] =
    "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,"
    "image/webp,image/apng,*/*;q=0.8";
constexpr char kImageAccept[] =
    "image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8";
constexpr char kStylesheetAccept[] = "text/css,*/*;q=0.1";

// True while the load that was given `generation` is still the frame's latest. Load, Cancel and
// EndPage raise the number, so work begun under an older one sees false and must leave the frame's
// state alone.
bool IsCurrent(FrameImpl* frame, uint64_t generation) {
  return frame->IsValid() && frame->browser()->IsOpen() &&
         frame->load().generation == generation;
}

// URLs that the runtime serves itself.
bool IsLocalUrl(std::string_view url) {
  return IsDataUrl(std::string(url)) || url.starts_with("about:") ||
         url.starts_with("devtools:");
}

bool IsHttpUrl(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

CefRefPtr<RequestImpl> NewRequest(const std::string& url,
                                  const std::string& method,
                                  cef_resource_type_t type,
                                  const Headers& headers) {
  CefRefPtr<RequestImpl> request = new RequestImpl();
  request->SetURL(url);
  request->SetMethod(method);
  request->set_resource_type(type);
  request->SetHeaderMap(ToHeaderMap(headers));
  return request;
}

Headers SubResourceHeaders(const SubResource& resource,
                           const std::string& page_url) {
  Headers headers;
  switch (resource.type) {
    case RT_IMAGE:
    case RT_FAVICON:
      headers.emplace_back("Accept", kImageAccept);
      break;
    case RT_STYLESHEET:
      headers.emplace_back("Accept", kStylesheetAccept);
      break;
    default:
      headers.emplace_back("Accept", "*/*");
      break;
  }
  // A page at a data: or about: address sends no referrer.
  if (IsHttpUrl(page_url))
    headers.emplace_back("Referer", page_url);
  // Appended, not merged: an image with an Accept header of its own ends up with two Accept
  // entries, the built one first.
  headers.insert(headers.end(), resource.headers.begin(),
                 resource.headers.end());
  return headers;
}

void SetLoadingState(BrowserImpl* browser, bool loading) {
  browser->navigation().LoadingChanged(loading, browser->CanGoBack(),
                                       browser->CanGoForward());
}

void NotifyError(FrameImpl* frame,
                 cef_errorcode_t error,
                 const std::string& text,
                 const std::string& url) {
  frame->browser()->navigation().Failed(frame, error, text, url);
}

void FailLoad(FrameImpl* frame,
              cef_errorcode_t error,
              const std::string& text,
              const std::string& url) {
  // Cleared before the report, so that a load started from the error callback does not find this
  // one in progress and report it as aborted too.
  frame->load().in_progress = false;
  frame->record().loading = false;
  NotifyError(frame, error, text, url);
  // The failed load has ended, whatever the client started meanwhile.
  if (frame->IsMain())
    SetLoadingState(frame->browser(), false);
}

// Sends a sub-resource request; `done` runs on the UI thread once the
// request has been answered or has failed.
void RequestResource(FrameImpl* frame,
                     const SubResource& resource,
                     std::function<void()> done) {
  const std::string page_url = frame->record().url;
  Network::Fetch(frame->browser(), frame,
                 NewRequest(resource.url, resource.method, resource.type,
                            SubResourceHeaders(resource, page_url)),
                 /*is_navigation=*/false, OriginOf(page_url),
                 [done = std::move(done)](const FetchOutcome&) {
                   // LoadSubResource passes nullptr, as nothing waits for its request. The outcome
                   // is not looked at: a failed resource counts as finished like an answered one.
                   if (done)
                     done();
                 });
}

void EndLoad(FrameImpl* frame, uint64_t generation) {
  // The callbacks below may drop the frame, which is still used after them.
  CefRefPtr<FrameImpl> keep(frame);
  BrowserImpl* browser = frame->browser();
  FrameLoad& load = frame->load();
  load.in_progress = false;
  frame->record().loading = false;
  browser->navigation().Finished(frame, load.status);
  // The client may have started another load meanwhile; this page's script
  // ends with it.
  if (!IsCurrent(frame, generation))
    return;

  // A copy, because a commit or EndPage replaces load.page, which would pull the popup list from
  // under the loop below.
  const Page page = load.page;
  if (frame->IsMain()) {
    if (!page.title.empty())
      Navigator::SetTitle(browser, page.title);
    // The title callback may have started another load, and the loading state is then that load's
    // to report.
    if (IsCurrent(frame, generation) && !load.in_progress)
      SetLoadingState(browser, false);
  }
  for (const PopupRequest& popup : page.popups) {
    // Checked before each popup, since the one before it may have led to a navigation or a close;
    // the rest are then dropped.
    if (!IsCurrent(frame, generation))
      return;
    RequestPopup(frame, popup);
  }
}

void LoadSubFrame(FrameImpl* parent, const std::string& url, bool sandboxed) {
  FrameImpl* frame =
      parent->browser()->AddFrame(parent->index(), std::string());
  frame->set_sandboxed(sandboxed);
  // The parent is the initiator, which gives the frame's request its referrer. Load only queues
  // the work, so sub-frames begin after the parent's Commit has returned.
  Navigator::LoadFromPage(frame, parent, url, core::NavigationSource::kPage,
                          "GET", /*user_gesture=*/false);
}

void Commit(FrameImpl* frame,
            uint64_t generation,
            const std::string& url,
            int status,
            std::string document,
            Page page) {
  CefRefPtr<FrameImpl> keep(frame);
  BrowserImpl* browser = frame->browser();
  // The old document's frames have to go before LoadSubFrame adds the new one's below the same
  // index.
  browser->DetachFramesBelow(frame->index());
  frame->Commit(url, std::move(document));
  FrameLoad& load = frame->load();
  load.status = status;
  load.page = std::move(page);
  if (frame->IsMain())
    browser->CommitHistory(url, load.facts.source);
  browser->navigation().Committed(frame, url);
  // The client may have navigated or closed the browser on hearing of the commit; the page's
  // frames and requests are then not started.
  if (!IsCurrent(frame, generation))
    return;

  const Page& script = load.page;
  for (const std::string& frame_url : script.frames)
    LoadSubFrame(frame, frame_url, /*sandboxed=*/false);
  for (const std::string& frame_url : script.sandboxed_frames)
    LoadSubFrame(frame, frame_url, /*sandboxed=*/true);
  // The full count is set before the first request goes out, so an early answer cannot bring it to
  // zero while others are still unsent. A stall adds one that nothing takes off: two resources and
  // a stall make 3, two answers leave 1, and EndLoad never runs.
  load.pending_resources =
      static_cast<int>(script.sub_resources.size()) + (script.stalls ? 1 : 0);
  if (load.pending_resources == 0) {
    EndLoad(frame, generation);
    return;
  }
  for (const SubResource& resource : script.sub_resources) {
    // The lambda holds the frame until the answer comes. The generation is tested first, so a late
    // answer for an older page does not lower the count of the new one.
    RequestResource(frame, resource, [keep, generation] {
      if (IsCurrent(keep.get(), generation) &&
          --keep->load().pending_resources == 0) {
        EndLoad(keep.get(), generation);
      }
    });
  }
}

void LoadLocally(FrameImpl* frame,
                 uint64_t generation,
                 const std::string& url) {
  // about: and devtools: addresses commit an empty document with a default Page, which has no
  // sub-resources, so the load ends within this call.
  if (!IsDataUrl(url)) {
    Commit(frame, generation, url, 200, std::string(), Page());
    return;
  }
  std::optional<DataUrl> data_url = DecodeDataUrl(url);
  if (!data_url) {
    FailLoad(frame, ERR_INVALID_URL, ErrorText(ERR_INVALID_URL), url);
    return;
  }
  Page page;
  page.mime_type = data_url->mime_type;
  Commit(frame, generation, url, 200, std::move(data_url->content),
         std::move(page));
}

// As browsers do, a chain of more redirects than this fails.
constexpr int kMaxRedirects = 20;

// A document request's headers: what a browser sends for a frame's
// navigation, with its initiator's address as the referrer.
Headers DocumentHeaders(const core::NavigationFacts& navigation) {
  Headers headers = {{"Accept", kDocumentAccept},
                     {"Upgrade-Insecure-Requests", "1"}};
  // A navigation by the client carries no referrer, nor does one from a page whose address is not
  // http or https.
  if (navigation.source != core::NavigationSource::kClient &&
      IsHttpUrl(navigation.initiator.url)) {
    headers.emplace_back("Referer", navigation.initiator.url);
  }
  return headers;
}

// Asks the runtime's gate whether the frame may go to `navigation.url`
// (first or after `redirects` redirects), then loads the document.
void Navigate(CefRefPtr<FrameImpl> frame,
              uint64_t generation,
              core::NavigationFacts navigation,
              int redirects) {
  navigation.is_redirect = redirects > 0;
  const std::string url = navigation.url;
  const Headers headers = DocumentHeaders(navigation);
  // A refusal ends the load without an error report from here. If the client started another load
  // while it was asked, the flags belong to that one and stay as they are.
  if (!frame->browser()->navigation().Allow(navigation, ToHeaderMap(headers))) {
    if (IsCurrent(frame.get(), generation)) {
      frame->load().in_progress = false;
      frame->record().loading = false;
    }
    return;
  }
  // Permission alone is not enough: the load may have been replaced or the browser closed during
  // the question.
  if (!IsCurrent(frame.get(), generation))
    return;
  CefRefPtr<RequestImpl> request =
      NewRequest(url, navigation.method,
                 frame->IsMain() ? RT_MAIN_FRAME : RT_SUB_FRAME, headers);

  if (IsLocalUrl(url)) {
    LoadLocally(frame.get(), generation, url);
    return;
  }
  Network::Fetch(
      frame->browser(), frame.get(), request, /*is_navigation=*/true,
      std::string(),
      [frame, generation, navigation, redirects](const FetchOutcome& outcome) {
        if (!IsCurrent(frame.get(), generation))
          return;
        if (!outcome.answered) {
          FailLoad(frame.get(), outcome.error, outcome.error_text, outcome.url);
          return;
        }
        if (!outcome.page.redirect_to.empty()) {
          // The first request has redirects == 0, so 20 redirects are followed; if the request
          // made with redirects == 20 is redirected again, the load fails.
          if (redirects == kMaxRedirects) {
            FailLoad(frame.get(), ERR_TOO_MANY_REDIRECTS,
                     ErrorText(ERR_TOO_MANY_REDIRECTS), outcome.url);
            return;
          }
          // A hop goes through Navigate again, so the gate is asked about its address too. It
          // becomes a GET without a user gesture; source and initiator carry over, so the referrer
          // stays the initiator's address and not that of the redirecting page.
          core::NavigationFacts hop = navigation;
          hop.url = outcome.page.redirect_to;
          hop.method = "GET";
          hop.user_gesture = false;
          Navigate(frame, generation, hop, redirects + 1);
          return;
        }
        Commit(frame.get(), generation, outcome.url, outcome.page.status,
               outcome.page.body, outcome.page);
      });
}

}  // namespace

// static
void Navigator::Load(FrameImpl* frame, core::NavigationFacts navigation) {
  if (!frame->IsValid() || !frame->browser()->IsOpen())
    return;
  // Has to run before load.url is overwritten, because Cancel copies the old address for its abort
  // report.
  Cancel(frame);
  FrameLoad& load = frame->load();
  // With generation 4 in progress, Cancel has made it 5 and this makes it 6, so whatever still
  // carries 4 is ignored.
  const uint64_t generation = ++load.generation;
  load.in_progress = true;
  load.url = navigation.url;
  navigation.frame = frame;
  load.facts = navigation;
  // The frame would hold itself.
  load.facts.frame = nullptr;
  frame->record().loading = true;
  CefRefPtr<FrameImpl> keep(frame);
  // Navigate asks the client, so it runs in a task of its own and not inside the caller. A second
  // Load or a Cancel before then raises the generation, and this task does nothing.
  TaskLoop::Get().PostUi([keep, generation, navigation] {
    if (IsCurrent(keep.get(), generation))
      Navigate(keep, generation, navigation, /*redirects=*/0);
  });
}

// static
void Navigator::LoadFromPage(FrameImpl* frame,
                             FrameImpl* initiator,
                             const std::string& url,
                             core::NavigationSource source,
                             const std::string& method,
                             bool user_gesture) {
  core::NavigationFacts navigation;
  navigation.url = url;
  navigation.method = method;
  navigation.source = source;
  // Any method other than "GET" counts as a form submission, so "POST" sets it.
  navigation.is_form_submission = method != "GET";
  navigation.user_gesture = user_gesture;
  if (initiator)
    navigation.initiator = initiator->AsInitiator();
  Load(frame, std::move(navigation));
}

// static
void Navigator::Cancel(FrameImpl* frame) {
  FrameLoad& load = frame->load();
  // A load that has ended or was never started has nothing to abort, and no error is reported for
  // it.
  if (!load.in_progress)
    return;
  // Takes effect at once, although the report comes later: answers to the cancelled load are
  // ignored from here on.
  ++load.generation;
  load.in_progress = false;
  frame->record().loading = false;
  // Reported from a task of its own: the caller may be in the middle of a
  // callback of the client's.
  CefRefPtr<FrameImpl> keep(frame);
  TaskLoop::Get().PostUi([keep, url = load.url] {
    if (!keep->IsValid() || !keep->browser()->IsOpen())
      return;
    NotifyError(keep.get(), ERR_ABORTED, ErrorText(ERR_ABORTED), url);
    // When Load called Cancel, the new load is already marked in progress, and the loading state
    // must not be reported as false in between.
    if (keep->IsMain() && !keep->load().in_progress)
      SetLoadingState(keep->browser(), false);
  });
}

// static
void Navigator::LoadSubResource(FrameImpl* frame, const SubResource& resource) {
  if (frame->IsValid() && frame->browser()->IsOpen())
    RequestResource(frame, resource, nullptr);
}

// static
void Navigator::EndPage(BrowserImpl* browser) {
  // Empties the page without the abort report that Cancel would queue for the main frame.
  browser->DetachFramesBelow(0);
  FrameImpl* main = browser->main_frame();
  if (!main)
    return;
  FrameLoad& load = main->load();
  // Makes answers still under way fail IsCurrent; otherwise one could take the zeroed
  // pending_resources to -1.
  ++load.generation;
  load.in_progress = false;
  load.pending_resources = 0;
  load.page = Page();
  main->record().loading = false;
  main->record().document.clear();
}

// static
void Navigator::SetTitle(BrowserImpl* browser, const std::string& title) {
  // Stored first, so that the record already has the new title when the client is told.
  browser->record().title = CefString(title).ToString16();
  browser->navigation().TitleChanged(title);
}

}  // namespace sim
