// The Windows types and calls that the shell uses. On Windows they come from
// the system headers; elsewhere the engine in use provides the calls.

#ifndef TESSERA_PLATFORM_WIN32_H_
#define TESSERA_PLATFORM_WIN32_H_

#include "include/internal/cef_types_win.h"

#if !defined(_WIN32)

constexpr DWORD WDA_NONE = 0x00000000;
constexpr DWORD WDA_MONITOR = 0x00000001;
constexpr DWORD WDA_EXCLUDEFROMCAPTURE = 0x00000011;

constexpr int SW_SHOWDEFAULT = 10;

extern "C" {
BOOL WINAPI SetWindowDisplayAffinity(HWND hwnd, DWORD affinity);
BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text);
}

#endif  // !defined(_WIN32)

// The program's entry point, called by the loader (or its stand-in).
int APIENTRY wWinMain(HINSTANCE instance,
                      HINSTANCE prev_instance,
                      LPWSTR command_line,
                      int show_command);

#endif  // TESSERA_PLATFORM_WIN32_H_
