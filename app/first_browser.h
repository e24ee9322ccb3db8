// Opening the first browser from the start-up options.

#ifndef TESSERA_APP_FIRST_BROWSER_H_
#define TESSERA_APP_FIRST_BROWSER_H_

#include "handler/shell_settings.h"
#include "include/cef_command_line.h"

// Creates the client handler with `settings` and asks the runtime for the
// first browser, at the options' "url" or else the settings' start address:
// in a Views top-level window, or with a native window of its own when the
// options hold "use-native". Returns once the window has been requested.
void OpenFirstBrowser(CefRefPtr<CefCommandLine> options,
                      const ShellSettings& settings);

#endif  // TESSERA_APP_FIRST_BROWSER_H_
