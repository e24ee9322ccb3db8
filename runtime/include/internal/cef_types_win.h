// The Windows types of the runtime interface: window handles, the entry's
// arguments, window styles. On Windows they come from the system headers;
// elsewhere these stand in for them with the same names and values.

#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_WIN_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_WIN_H_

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

constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

#endif  // defined(_WIN32)

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_WIN_H_
