// The sim engine's context-menu models: the runtime's model, counted while
// alive.

#ifndef TESSERA_RUNTIME_SIM_MENU_MODEL_IMPL_H_
#define TESSERA_RUNTIME_SIM_MENU_MODEL_IMPL_H_

#include "runtime/common/menu_model_impl.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class MenuModelImpl final : public cef_runtime::MenuModelImpl,
                            public Tracked<ObjectKind::kMenuModel> {
 private:
  ~MenuModelImpl() override = default;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_MENU_MODEL_IMPL_H_
