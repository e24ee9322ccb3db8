// Opening the first browser from the start-up options.

#ifndef TESSERA_APP_FIRST_BROWSER_H_
#define TESSERA_APP_FIRST_BROWSER_H_

#include "include/cef_command_line.h"

// Creates the client handler and asks the runtime for the first browser: in a
// Views top-level window, or with a native window of its own when the options
// hold "use-native". Returns once the window has been requested.
void OpenFirstBrowser(CefRefPtr<CefCommandLine> options);

#endif  // TESSERA_APP_FIRST_BROWSER_H_
