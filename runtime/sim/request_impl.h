// The sim engine's requests: the runtime's request, counted while alive.

#ifndef TESSERA_RUNTIME_SIM_REQUEST_IMPL_H_
#define TESSERA_RUNTIME_SIM_REQUEST_IMPL_H_

#include "runtime/common/request_impl.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class RequestImpl final : public cef_runtime::RequestImpl,
                          public Tracked<ObjectKind::kRequest> {
 private:
  ~RequestImpl() override = default;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_REQUEST_IMPL_H_
