// The callback through which a handler answers the runtime later (a held
// resource load, RV_CONTINUE_ASYNC), from any thread. Released unanswered,
// it cancels.

#ifndef TESSERA_RUNTIME_CORE_CALLBACK_IMPL_H_
#define TESSERA_RUNTIME_CORE_CALLBACK_IMPL_H_

#include <functional>
#include <utility>

#include "include/cef_callback.h"
#include "runtime/core/once_answer.h"

namespace core {

class CallbackImpl : public CefCallback {
 public:
  // `done` gets true for Continue and false for Cancel, once, on the thread
  // that answered.
  explicit CallbackImpl(std::function<void(bool proceed)> done)
      : answer_(std::move(done), /*if_dropped=*/false) {}
  CallbackImpl(const CallbackImpl&) = delete;
  CallbackImpl& operator=(const CallbackImpl&) = delete;

  // CefCallback (any thread):
  void Continue() override { answer_.Give(true); }
  void Cancel() override { answer_.Give(false); }

 protected:
  ~CallbackImpl() override = default;

 private:
  OnceAnswer<bool> answer_;

  IMPLEMENT_REFCOUNTING(CallbackImpl);
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_CALLBACK_IMPL_H_
