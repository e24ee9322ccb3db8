// One engine names a file of the other.
#include "runtime/sim/registry.h"
