#include "runtime/core/resource_load.h"

#include <map>
#include <mutex>
#include <utility>

#include "include/cef_request_handler.h"
#include "runtime/common/response_impl.h"
#include "runtime/core/callback_impl.h"
#include "runtime/core/engine_hooks.h"

namespace core {

namespace {

// Answers a client holds through its callback. The callback names its entry
// only, so a client that keeps the callback keeps nothing else alive; an
// answer that finds its entry taken already changes nothing.
class HeldAnswers {
 public:
  using Answer = std::function<void(bool send)>;

  static HeldAnswers& Get() {
    static HeldAnswers* const held = new HeldAnswers();
    return *held;
  }

  uint64_t Hold(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t key = ++last_key_;
    answers_.emplace(key, std::move(answer));
    return key;
  }

  Answer Take(uint64_t key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = answers_.find(key);
    if (it == answers_.end())
      return nullptr;
    Answer answer = std::move(it->second);
    answers_.erase(it);
    return answer;
  }

  void DropAll() {
    std::map<uint64_t, Answer> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      dropped.swap(answers_);
    }
    // Released outside the lock: what they hold may post again.
  }

 private:
  std::mutex mutex_;
  uint64_t last_key_ = 0;
  std::map<uint64_t, Answer> answers_;
};

cef_urlrequest_status_t StatusOf(cef_errorcode_t error) {
  if (error == ERR_NONE)
    return UR_SUCCESS;
  return error == ERR_ABORTED ? UR_CANCELED : UR_FAILED;
}

}  // namespace

ResourceLoad::ResourceLoad(CefRefPtr<CefClient> client,
                           CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<cef_runtime::RequestImpl> request,
                           bool is_navigation,
                           std::string initiator)
    : client_(std::move(client)),
      browser_(std::move(browser)),
      frame_(std::move(frame)),
      request_(std::move(request)),
      is_navigation_(is_navigation),
      initiator_(std::move(initiator)) {}

CefRefPtr<CefResourceRequestHandler> ResourceLoad::Handler() {
  if (asked_handler_)
    return handler_;
  asked_handler_ = true;
  CefRefPtr<CefRequestHandler> request_handler =
      client_ ? client_->GetRequestHandler() : nullptr;
  if (request_handler) {
    bool disable_default_handling = false;
    handler_ = request_handler->GetResourceRequestHandler(
        browser_, frame_, request_, is_navigation_, /*is_download=*/false,
        initiator_, disable_default_handling);
  }
  return handler_;
}

void ResourceLoad::BeforeLoad(std::function<void(bool send)> answer) {
  CefRefPtr<CefResourceRequestHandler> handler = Handler();
  if (!handler) {
    request_->SetReadOnly(true);
    answer(true);
    return;
  }
  // Held before the call, so that the handler may answer at once, from any
  // thread; the answer comes back on the IO thread with the request
  // settled.
  const CefRefPtr<cef_runtime::RequestImpl> request = request_;
  const uint64_t key =
      HeldAnswers::Get().Hold([request, answer = std::move(answer)](bool send) {
        request->SetReadOnly(true);
        answer(send);
      });
  CefRefPtr<CefCallback> callback =
      EngineHooks::Get().CreateCallback([key](bool send) {
        EngineHooks::Get().PostIoTask([key, send] {
          if (HeldAnswers::Answer held = HeldAnswers::Get().Take(key))
            held(send);
        });
      });
  request_->SetReadOnly(false);
  const cef_return_value_t result =
      handler->OnBeforeResourceLoad(browser_, frame_, request_, callback);
  // Released unanswered by now, the callback has cancelled: a task that
  // finds the answer taken below.
  callback = nullptr;
  if (result == RV_CONTINUE_ASYNC)
    return;
  // The returned value counts over a use of the callback inside the call.
  if (HeldAnswers::Answer held = HeldAnswers::Get().Take(key))
    held(result == RV_CONTINUE);
}

ResourceLoad::AfterResponse ResourceLoad::Response(
    CefRefPtr<CefResponse> response,
    bool restartable) {
  CefRefPtr<CefResourceRequestHandler> handler = Handler();
  if (!handler ||
      !handler->OnResourceResponse(browser_, frame_, request_, response) ||
      !restartable) {
    return AfterResponse::kGoOn;
  }
  return ++restarts_ > kMaxRestarts ? AfterResponse::kFail
                                    : AfterResponse::kRestart;
}

void ResourceLoad::Complete(CefRefPtr<CefResponse> response,
                            cef_errorcode_t error,
                            int64_t received_content_length) {
  if (completed_)
    return;
  completed_ = true;
  request_->SetReadOnly(true);
  CefRefPtr<CefResourceRequestHandler> handler = Handler();
  if (!handler)
    return;
  if (!response) {
    CefRefPtr<cef_runtime::ResponseImpl> failed =
        new cef_runtime::ResponseImpl();
    failed->SetError(error);
    failed->SetReadOnly();
    response = failed.get();
  }
  handler->OnResourceLoadComplete(
      browser_, frame_, request_, response, StatusOf(error),
      error == ERR_NONE ? received_content_length : 0);
}

CefRefPtr<CefCallback> EngineHooks::CreateCallback(
    std::function<void(bool proceed)> done) {
  return new CallbackImpl(std::move(done));
}

void ResourceLoad::DropHeld() {
  HeldAnswers::Get().DropAll();
}

}  // namespace core
