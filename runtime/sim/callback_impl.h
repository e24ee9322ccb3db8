// The callback handed to OnBeforeResourceLoad, for a handler that answers
// later (RV_CONTINUE_ASYNC). It names its request only, so a handler that
// keeps it holds nothing else alive. Released unanswered, it cancels the
// request: the load would otherwise never end.

#ifndef TESSERA_RUNTIME_SIM_CALLBACK_IMPL_H_
#define TESSERA_RUNTIME_SIM_CALLBACK_IMPL_H_

#include <cstdint>

#include "include/cef_callback.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class CallbackImpl : public CefCallback, public Tracked<ObjectKind::kCallback> {
 public:
  explicit CallbackImpl(uint64_t request_id) : request_id_(request_id) {}
  CallbackImpl(const CallbackImpl&) = delete;
  CallbackImpl& operator=(const CallbackImpl&) = delete;

  // CefCallback (any thread):
  void Continue() override;
  void Cancel() override;

 private:
  ~CallbackImpl() override;

  const uint64_t request_id_;

  IMPLEMENT_REFCOUNTING(CallbackImpl);
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_CALLBACK_IMPL_H_
