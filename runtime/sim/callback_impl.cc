#include "runtime/sim/callback_impl.h"

#include "runtime/sim/network.h"

namespace sim {

CallbackImpl::~CallbackImpl() {
  // A request already answered is not waiting any more: this finds nothing.
  Network::Resume(request_id_, /*proceed=*/false);
}

void CallbackImpl::Continue() {
  Network::Resume(request_id_, /*proceed=*/true);
}

void CallbackImpl::Cancel() {
  Network::Resume(request_id_, /*proceed=*/false);
}

}  // namespace sim
