// The sim engine's resource-load callbacks: the runtime's, counted while
// alive.

#ifndef TESSERA_RUNTIME_SIM_CALLBACK_IMPL_H_
#define TESSERA_RUNTIME_SIM_CALLBACK_IMPL_H_

#include "runtime/core/callback_impl.h"
#include "runtime/sim/live_objects.h"

namespace sim {

// Counted first, so that it still counts while a callback released
// unanswered cancels its request.
class CallbackImpl final : public Tracked<ObjectKind::kCallback>,
                           public core::CallbackImpl {
 public:
  using core::CallbackImpl::CallbackImpl;

 private:
  ~CallbackImpl() override = default;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_CALLBACK_IMPL_H_
