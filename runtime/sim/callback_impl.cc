#include "runtime/sim/callback_impl.h"

#include "runtime/sim/network.h"

namespace sim {

void CallbackImpl::Continue() {
  Network::Resume(request_id_, /*proceed=*/true);
}

void CallbackImpl::Cancel() {
  Network::Resume(request_id_, /*proceed=*/false);
}

}  // namespace sim
