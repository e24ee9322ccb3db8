// Code outside the runtime, with the repository on its include path (as the
// tests have it), includes the core's boundary with the engines.
#include "runtime/core/engine_hooks.h"
