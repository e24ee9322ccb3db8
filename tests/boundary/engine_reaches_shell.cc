// An engine names the shell that runs on it.
#include "handler/simple_handler.h"
