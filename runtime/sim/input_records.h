// What the simulated user's input led to: the context menus shown and the
// key events that reached the runtime's own handling. UI thread only.

#ifndef TESSERA_RUNTIME_SIM_INPUT_RECORDS_H_
#define TESSERA_RUNTIME_SIM_INPUT_RECORDS_H_

#include <vector>

#include "cef_sim_records.h"

namespace sim {

struct InputRecords {
  static InputRecords& Get();

  void Reset() {
    menus_shown.clear();
    runtime_keys.clear();
  }

  std::vector<MenuRecord> menus_shown;
  std::vector<RuntimeKeyRecord> runtime_keys;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_INPUT_RECORDS_H_
