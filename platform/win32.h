// The Windows types and calls that the shell uses. On Windows they come from
// the system headers; elsewhere the runtime answers the calls on its own
// windows.

#ifndef TESSERA_PLATFORM_WIN32_H_
#define TESSERA_PLATFORM_WIN32_H_

#include "include/internal/cef_win_calls.h"

#if !defined(_WIN32)
constexpr int SW_SHOWDEFAULT = 10;
#endif

// The program's entry point, called by the loader (or its stand-in).
int APIENTRY wWinMain(HINSTANCE instance,
                      HINSTANCE prev_instance,
                      LPWSTR command_line,
                      int show_command);

#endif  // TESSERA_PLATFORM_WIN32_H_
