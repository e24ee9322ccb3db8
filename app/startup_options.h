// The switch set that fixes the shell's start-up choices.

#ifndef TESSERA_APP_STARTUP_OPTIONS_H_
#define TESSERA_APP_STARTUP_OPTIONS_H_

#include "include/cef_command_line.h"

// A new switch set holding only the shell's own fixed choices. It is never
// the process command line, so no switch given at launch can change them.
CefRefPtr<CefCommandLine> BuildStartupOptions();

#endif  // TESSERA_APP_STARTUP_OPTIONS_H_
