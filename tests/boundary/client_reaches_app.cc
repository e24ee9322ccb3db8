// The client code names the build settings of the application above it.
#include "app/start_address.h"
