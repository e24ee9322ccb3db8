// The shell names a folder of the runtime behind the interface.
#include "runtime/sim/event_log.h"
