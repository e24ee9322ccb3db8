// Symbol visibility of the runtime library's exported functions.

#ifndef CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_
#define CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_

#if defined(_WIN32)
#if defined(BUILDING_CEF_SHARED)
#define CEF_EXPORT __declspec(dllexport)
#else
#define CEF_EXPORT __declspec(dllimport)
#endif
#else
#define CEF_EXPORT __attribute__((visibility("default")))
#endif

#endif  // CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_
