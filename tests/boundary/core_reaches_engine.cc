// The core names an engine, which binds to it, never the other way.
#include "runtime/sim/registry.h"
