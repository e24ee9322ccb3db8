// The Windows types and calls that the shell uses. On Windows they come from
// the system headers; elsewhere the engine in use provides the calls.

#ifndef TESSERA_PLATFORM_WIN32_H_
#define TESSERA_PLATFORM_WIN32_H_

#if defined(_WIN32)

#include <windows.h>

#else

#include <cstdint>

#define APIENTRY
#define WINAPI

using BOOL = int;
using DWORD = uint32_t;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using HINSTANCE = struct HINSTANCE__*;
using HWND = struct HWND__*;

constexpr DWORD WDA_NONE = 0x00000000;
constexpr DWORD WDA_MONITOR = 0x00000001;
constexpr DWORD WDA_EXCLUDEFROMCAPTURE = 0x00000011;

constexpr int SW_SHOWDEFAULT = 10;

constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

extern "C" {
BOOL WINAPI SetWindowDisplayAffinity(HWND hwnd, DWORD affinity);
BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text);
}

#endif  // defined(_WIN32)

// The program's entry point, called by the loader (or its stand-in).
int APIENTRY wWinMain(HINSTANCE instance,
                      HINSTANCE prev_instance,
                      LPWSTR command_line,
                      int show_command);

#endif  // TESSERA_PLATFORM_WIN32_H_
