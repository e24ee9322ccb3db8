// A callback through which a handler answers the runtime later, from any
// thread. The first answer counts; released unanswered, it cancels, as the
// runtime's other callbacks do: what waits on it would wait for good.

#ifndef TESSERA_RUNTIME_WEBKIT_CALLBACK_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_CALLBACK_IMPL_H_

#include <functional>
#include <mutex>

#include "include/cef_callback.h"

namespace wk {

class CallbackImpl : public CefCallback {
 public:
  // `done` gets true for Continue and false for Cancel.
  explicit CallbackImpl(std::function<void(bool)> done)
      : done_(std::move(done)) {}
  CallbackImpl(const CallbackImpl&) = delete;
  CallbackImpl& operator=(const CallbackImpl&) = delete;

  void Continue() override { Answer(true); }
  void Cancel() override { Answer(false); }

 private:
  ~CallbackImpl() override { Answer(false); }

  void Answer(bool proceed) {
    std::function<void(bool)> done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done.swap(done_);
    }
    if (done)
      done(proceed);
  }

  std::mutex mutex_;
  std::function<void(bool)> done_;

  IMPLEMENT_REFCOUNTING(CallbackImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_CALLBACK_IMPL_H_
