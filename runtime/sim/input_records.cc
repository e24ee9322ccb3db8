/*
 * Hands out one process-wide record set, created on first use and never destroyed.
 */
#include "runtime/sim/input_records.h"

namespace sim {

InputRecords& InputRecords::Get() {
  static InputRecords* const records = new InputRecords();
  return *records;
}

}  // namespace sim
