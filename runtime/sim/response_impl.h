// The sim engine's responses: the runtime's response, counted while alive.

#ifndef TESSERA_RUNTIME_SIM_RESPONSE_IMPL_H_
#define TESSERA_RUNTIME_SIM_RESPONSE_IMPL_H_

#include "runtime/common/response_impl.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class ResponseImpl final : public cef_runtime::ResponseImpl,
                           public Tracked<ObjectKind::kResponse> {
 private:
  ~ResponseImpl() override = default;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_RESPONSE_IMPL_H_
