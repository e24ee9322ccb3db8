// One engine names a file of the other.
#include "runtime/webkit/browser_impl.h"
