/*
 * Carries each request as one shared job from the UI thread to the IO thread and back. Fetch
 * builds the job and posts it, BeforeLoad lets the core's load decide whether it goes out, and
 * Send records it and looks up the scripted page. Both the answered and the failed path end in
 * Finish, which tells the load and posts the outcome to the UI thread. The job pointer is moved
 * from step to step, so a step must not touch the job after handing it on. A restart sends the
 * same job through BeforeLoad again.
 */
#include "runtime/sim/network.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "runtime/core/resource_load.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/header_util.h"
#include "runtime/sim/request_impl.h"
#include "runtime/sim/response_impl.h"
#include "runtime/sim/task_loop.h"
#include "runtime/sim/web.h"

namespace sim {

namespace {

// One request on its way. It moves from task to task and ends on the UI
// thread, so that the references it holds are released there.
struct RequestJob {
  RequestJob(CefRefPtr<BrowserImpl> browser,
             CefRefPtr<FrameImpl> frame,
             CefRefPtr<RequestImpl> request,
             bool is_navigation,
             const std::string& initiator)
      : load(browser->client(),
             browser,
             frame,
             request,
             is_navigation,
             initiator),
        browser(std::move(browser)),
        frame(std::move(frame)),
        request(std::move(request)),
        is_navigation(is_navigation) {}

  // Stays declared before the references below. Members are initialised in declaration order, so
  // the load copies browser, frame and request from the constructor's parameters before those are
  // moved away; declared later, it would be given empty pointers.
  core::ResourceLoad load;
  CefRefPtr<BrowserImpl> browser;
  CefRefPtr<FrameImpl> frame;
  CefRefPtr<RequestImpl> request;
  // Null until an origin has answered, and null again after a restart or a refused response.
  CefRefPtr<ResponseImpl> response;
  bool is_navigation = false;
  // The headers as they were when Fetch was called, kept so that the record can show them beside
  // those finally sent.
  Headers built_headers;
  FetchOutcome outcome;
  Network::Done done;
};

using FetchPtr = std::shared_ptr<RequestJob>;

void BeforeLoad(FetchPtr fetch);

// IO thread. The load is over: the handler hears so, and the fetch goes to
// the UI thread.
void Finish(FetchPtr fetch) {
  // A failed load has no response of its own, so one carrying just the error is made for the
  // completion call.
  if (!fetch->response) {
    fetch->response = new ResponseImpl();
    fetch->response->SetError(fetch->outcome.error);
    fetch->response->SetReadOnly();
  }
  fetch->load.Complete(
      fetch->response,
      fetch->outcome.answered ? ERR_NONE : fetch->outcome.error,
      static_cast<int64_t>(fetch->outcome.page.body.size()));
  // The task moves the job into a local, so this reference is dropped on the UI thread when the
  // task's body ends, not whenever the task object is destroyed.
  TaskLoop::Get().PostUi([fetch = std::move(fetch)]() mutable {
    const FetchPtr done = std::move(fetch);
    done->done(done->outcome);
  });
}

// Also used after an origin has answered, when Send has already set `answered`, so the flag is
// cleared here. The URL is read from the request as it now stands, with any changes made on the
// way.
void Fail(FetchPtr fetch, cef_errorcode_t error) {
  fetch->outcome.url = fetch->request->GetURL().ToString();
  fetch->outcome.answered = false;
  fetch->outcome.error = error;
  fetch->outcome.error_text = ErrorText(error);
  Finish(std::move(fetch));
}

// IO thread. The request goes out as it now is, and the web answers.
void Send(FetchPtr fetch) {
  RequestImpl& request = *fetch->request;

  RequestRecord record;
  record.browser_id = fetch->browser->id();
  record.frame = fetch->frame->index();
  record.identifier = request.GetIdentifier();
  record.url = request.GetURL().ToString();
  record.method = request.GetMethod().ToString();
  record.resource_type = request.GetResourceType();
  record.is_navigation = fetch->is_navigation;
  record.built_headers = fetch->built_headers;
  HeaderMap sent;
  request.GetHeaderMap(sent);
  record.sent_headers = FromHeaderMap(sent);

  FetchOutcome& outcome = fetch->outcome;
  // A restarted job comes through here again, and nothing of its earlier answer may remain.
  outcome = FetchOutcome();
  outcome.url = record.url;
  // A page without a scripted failure counts as answered whatever its status, so a 404 is an
  // answer. A scripted failure gives its own code and text, and a URL with no page fails as an
  // unresolved name.
  if (std::optional<Page> page = Web::Get().Find(record.url)) {
    outcome.page = std::move(*page);
    if (outcome.page.failure) {
      outcome.error = outcome.page.failure->code;
      outcome.error_text = outcome.page.failure->text;
    } else {
      outcome.answered = true;
    }
  } else {
    outcome.error = ERR_NAME_NOT_RESOLVED;
    outcome.error_text = ErrorText(ERR_NAME_NOT_RESOLVED);
  }
  // Recorded before the load sees the response, so a request that is restarted once leaves two
  // records. Status 0 marks one that no origin answered.
  record.answered = outcome.answered;
  record.status = outcome.answered ? outcome.page.status : 0;
  record.error = outcome.error;
  Web::Get().Record(std::move(record));

  if (!outcome.answered) {
    Finish(std::move(fetch));
    return;
  }

  CefRefPtr<ResponseImpl> response = new ResponseImpl();
  response->SetURL(request.GetURL());
  response->SetStatus(outcome.page.status);
  response->SetStatusText(outcome.page.status_text);
  response->SetMimeType(outcome.page.mime_type);
  response->SetHeaderMap(ToHeaderMap(outcome.page.headers));
  response->SetReadOnly();
  fetch->response = response;

  // Restart and failure both drop the response first: a later Finish would otherwise report the
  // old answer in place of the error.
  switch (fetch->load.Response(response, /*restartable=*/true)) {
    case core::ResourceLoad::AfterResponse::kGoOn:
      Finish(std::move(fetch));
      return;
    case core::ResourceLoad::AfterResponse::kRestart:
      fetch->response = nullptr;
      BeforeLoad(std::move(fetch));
      return;
    case core::ResourceLoad::AfterResponse::kFail:
      fetch->response = nullptr;
      Fail(std::move(fetch), ERR_FAILED);
      return;
  }
}

// IO thread.
void BeforeLoad(FetchPtr fetch) {
  // The reference is taken before the callback captures `fetch`, which empties the local pointer.
  // The callback then owns the job until the decision arrives; a refusal becomes ERR_ABORTED.
  core::ResourceLoad& load = fetch->load;
  load.BeforeLoad([fetch = std::move(fetch)](bool send) mutable {
    if (send)
      Send(std::move(fetch));
    else
      Fail(std::move(fetch), ERR_ABORTED);
  });
}

}  // namespace

void Network::Fetch(BrowserImpl* browser,
                    FrameImpl* frame,
                    CefRefPtr<RequestImpl> request,
                    bool is_navigation,
                    const std::string& initiator,
                    Done done) {
  // Copied before `request` is moved into the job and before the IO thread starts, so these are
  // the headers from before the load's handling.
  HeaderMap built;
  request->GetHeaderMap(built);
  auto fetch = std::make_shared<RequestJob>(browser, frame, std::move(request),
                                            is_navigation, initiator);
  fetch->built_headers = FromHeaderMap(built);
  fetch->done = std::move(done);
  TaskLoop::Get().PostIo(
      [fetch = std::move(fetch)]() mutable { BeforeLoad(std::move(fetch)); });
}

std::string ErrorText(cef_errorcode_t error) {
  static const std::map<cef_errorcode_t, std::string> kNames = {
      {ERR_FAILED, "FAILED"},
      {ERR_ABORTED, "ABORTED"},
      {ERR_INVALID_ARGUMENT, "INVALID_ARGUMENT"},
      {ERR_FILE_NOT_FOUND, "FILE_NOT_FOUND"},
      {ERR_TIMED_OUT, "TIMED_OUT"},
      {ERR_CONNECTION_CLOSED, "CONNECTION_CLOSED"},
      {ERR_CONNECTION_RESET, "CONNECTION_RESET"},
      {ERR_CONNECTION_REFUSED, "CONNECTION_REFUSED"},
      {ERR_CONNECTION_FAILED, "CONNECTION_FAILED"},
      {ERR_NAME_NOT_RESOLVED, "NAME_NOT_RESOLVED"},
      {ERR_INTERNET_DISCONNECTED, "INTERNET_DISCONNECTED"},
      {ERR_SSL_PROTOCOL_ERROR, "SSL_PROTOCOL_ERROR"},
      {ERR_ADDRESS_UNREACHABLE, "ADDRESS_UNREACHABLE"},
      {ERR_CERT_AUTHORITY_INVALID, "CERT_AUTHORITY_INVALID"},
      {ERR_INVALID_URL, "INVALID_URL"},
      {ERR_UNKNOWN_URL_SCHEME, "UNKNOWN_URL_SCHEME"},
      {ERR_TOO_MANY_REDIRECTS, "TOO_MANY_REDIRECTS"},
      {ERR_INVALID_RESPONSE, "INVALID_RESPONSE"},
      {ERR_EMPTY_RESPONSE, "EMPTY_RESPONSE"},
  };
  // A code missing from the table, ERR_NONE included, reads "net::ERR_FAILED"; ERR_TIMED_OUT reads
  // "net::ERR_TIMED_OUT".
  auto it = kNames.find(error);
  return it == kNames.end() ? "net::ERR_FAILED" : "net::ERR_" + it->second;
}

}  // namespace sim
