// The sim engine's context-menu parameters: the runtime's, counted while
// alive.

#ifndef TESSERA_RUNTIME_SIM_CONTEXT_MENU_PARAMS_IMPL_H_
#define TESSERA_RUNTIME_SIM_CONTEXT_MENU_PARAMS_IMPL_H_

#include "runtime/common/context_menu_params_impl.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class ContextMenuParamsImpl final
    : public cef_runtime::ContextMenuParamsImpl,
      public Tracked<ObjectKind::kContextMenuParams> {
 public:
  using cef_runtime::ContextMenuParamsImpl::ContextMenuParamsImpl;

 private:
  ~ContextMenuParamsImpl() override = default;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_CONTEXT_MENU_PARAMS_IMPL_H_
