// The Windows calls a client makes on the runtime's windows: keeping a
// window out of screen capture and naming it. On Windows USER32 answers
// them; elsewhere the runtime does, for the windows of the engine in use,
// with the same names and values.

#ifndef CEF_INCLUDE_INTERNAL_CEF_WIN_CALLS_H_
#define CEF_INCLUDE_INTERNAL_CEF_WIN_CALLS_H_

#include "include/internal/cef_types_win.h"

#if !defined(_WIN32)

#include "include/internal/cef_export.h"

constexpr DWORD WDA_NONE = 0x00000000;
constexpr DWORD WDA_MONITOR = 0x00000001;
constexpr DWORD WDA_EXCLUDEFROMCAPTURE = 0x00000011;

extern "C" {
CEF_EXPORT BOOL WINAPI SetWindowDisplayAffinity(HWND hwnd, DWORD affinity);
CEF_EXPORT BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text);
}

#endif  // !defined(_WIN32)

#endif  // CEF_INCLUDE_INTERNAL_CEF_WIN_CALLS_H_
