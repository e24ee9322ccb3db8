#include "runtime/sim/network.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "include/cef_client.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/callback_impl.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/header_util.h"
#include "runtime/sim/request_impl.h"
#include "runtime/sim/response_impl.h"
#include "runtime/sim/task_loop.h"
#include "runtime/sim/web.h"

namespace sim {

namespace {

// A handler that keeps restarting a request gets it failed eventually.
constexpr int kMaxRestarts = 10;

// One request on its way. It moves from task to task and ends on the UI
// thread, so that the references it holds are released there.
struct RequestJob {
  CefRefPtr<CefClient> client;
  CefRefPtr<CefRequestHandler> request_handler;
  CefRefPtr<BrowserImpl> browser;
  CefRefPtr<FrameImpl> frame;
  CefRefPtr<RequestImpl> request;
  CefRefPtr<CefResourceRequestHandler> handler;
  CefRefPtr<ResponseImpl> response;
  bool is_navigation = false;
  std::string initiator;
  Headers built_headers;
  int restarts = 0;
  FetchOutcome outcome;
  Network::Done done;
};

using FetchPtr = std::shared_ptr<RequestJob>;

// Requests whose handler will answer through the callback.
struct Parked {
  std::mutex mutex;
  std::map<uint64_t, FetchPtr> fetches;
};

Parked& ParkedFetches() {
  static Parked* const parked = new Parked();
  return *parked;
}

void Park(const FetchPtr& fetch) {
  Parked& parked = ParkedFetches();
  std::lock_guard<std::mutex> lock(parked.mutex);
  parked.fetches[fetch->request->GetIdentifier()] = fetch;
}

FetchPtr Unpark(uint64_t request_id) {
  Parked& parked = ParkedFetches();
  std::lock_guard<std::mutex> lock(parked.mutex);
  auto it = parked.fetches.find(request_id);
  if (it == parked.fetches.end())
    return nullptr;
  FetchPtr fetch = std::move(it->second);
  parked.fetches.erase(it);
  return fetch;
}

void BeforeLoad(FetchPtr fetch);

// IO thread. Tells the handler the load is over and hands the fetch to the
// UI thread.
void Finish(FetchPtr fetch) {
  if (!fetch->response) {
    fetch->response = new ResponseImpl();
    fetch->response->SetError(fetch->outcome.error);
    fetch->response->SetReadOnly();
  }
  if (fetch->handler) {
    const cef_urlrequest_status_t status = fetch->outcome.answered ? UR_SUCCESS
                                           : fetch->outcome.error == ERR_ABORTED
                                               ? UR_CANCELED
                                               : UR_FAILED;
    const int64_t length =
        fetch->outcome.answered
            ? static_cast<int64_t>(fetch->outcome.page.body.size())
            : 0;
    fetch->handler->OnResourceLoadComplete(
        fetch->browser.get(), fetch->frame.get(), fetch->request.get(),
        fetch->response.get(), status, length);
  }
  TaskLoop::Get().PostUi([fetch = std::move(fetch)]() mutable {
    const FetchPtr done = std::move(fetch);
    done->done(done->outcome);
  });
}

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
  request.SetReadOnly(true);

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
  outcome = FetchOutcome();
  outcome.url = record.url;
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

  const bool restart =
      fetch->handler && fetch->handler->OnResourceResponse(
                            fetch->browser.get(), fetch->frame.get(),
                            fetch->request.get(), response.get());
  if (!restart) {
    Finish(std::move(fetch));
    return;
  }
  if (++fetch->restarts > kMaxRestarts) {
    fetch->response = nullptr;
    Fail(std::move(fetch), ERR_FAILED);
    return;
  }
  fetch->response = nullptr;
  BeforeLoad(std::move(fetch));
}

// IO thread. The handler may change the request, hold it or cancel it.
void BeforeLoad(FetchPtr fetch) {
  fetch->request->SetReadOnly(false);
  if (!fetch->handler) {
    Send(std::move(fetch));
    return;
  }
  const uint64_t id = fetch->request->GetIdentifier();
  // Parked before the call, so that a handler may use the callback at once.
  Park(fetch);
  // Held to the end: released unanswered, it would cancel the request before
  // the handler's own answer is read. It names the request only, so a
  // handler that keeps it holds nothing else alive; an answer that finds the
  // request taken already changes nothing.
  CefRefPtr<CallbackImpl> callback =
      new CallbackImpl([id](bool proceed) { Network::Resume(id, proceed); });
  const auto result = fetch->handler->OnBeforeResourceLoad(
      fetch->browser.get(), fetch->frame.get(), fetch->request.get(),
      callback.get());
  fetch = nullptr;
  if (result == RV_CONTINUE_ASYNC)
    return;
  // Already taken when the handler used the callback after all.
  if (FetchPtr own = Unpark(id)) {
    if (result == RV_CANCEL)
      Fail(std::move(own), ERR_ABORTED);
    else
      Send(std::move(own));
  }
}

// IO thread.
void Begin(FetchPtr fetch) {
  if (fetch->client)
    fetch->request_handler = fetch->client->GetRequestHandler();
  if (fetch->request_handler) {
    bool disable_default_handling = false;
    fetch->handler = fetch->request_handler->GetResourceRequestHandler(
        fetch->browser.get(), fetch->frame.get(), fetch->request.get(),
        fetch->is_navigation, /*is_download=*/false, fetch->initiator,
        disable_default_handling);
  }
  BeforeLoad(std::move(fetch));
}

}  // namespace

void Network::Fetch(BrowserImpl* browser,
                    FrameImpl* frame,
                    CefRefPtr<RequestImpl> request,
                    bool is_navigation,
                    const std::string& initiator,
                    Done done) {
  auto fetch = std::make_shared<RequestJob>();
  fetch->client = browser->client();
  fetch->browser = browser;
  fetch->frame = frame;
  HeaderMap built;
  request->GetHeaderMap(built);
  fetch->built_headers = FromHeaderMap(built);
  fetch->request = std::move(request);
  fetch->is_navigation = is_navigation;
  fetch->initiator = initiator;
  fetch->done = std::move(done);
  TaskLoop::Get().PostIo(
      [fetch = std::move(fetch)]() mutable { Begin(std::move(fetch)); });
}

void Network::Resume(uint64_t request_id, bool proceed) {
  FetchPtr fetch = Unpark(request_id);
  if (!fetch)
    return;
  TaskLoop::Get().PostIo([fetch = std::move(fetch), proceed]() mutable {
    if (proceed)
      Send(std::move(fetch));
    else
      Fail(std::move(fetch), ERR_ABORTED);
  });
}

void Network::Reset() {
  std::map<uint64_t, FetchPtr> dropped;
  Parked& parked = ParkedFetches();
  std::lock_guard<std::mutex> lock(parked.mutex);
  dropped.swap(parked.fetches);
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
  auto it = kNames.find(error);
  return it == kNames.end() ? "net::ERR_FAILED" : "net::ERR_" + it->second;
}

}  // namespace sim
