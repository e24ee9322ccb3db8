# The interface hash: a digest of every header of the runtime interface. The
# runtime library reports the hash it was built with; the executable compares
# it with its own before it makes any other runtime call.
file(GLOB_RECURSE CEF_INTERFACE_HEADERS CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/runtime/include/*.h")
list(SORT CEF_INTERFACE_HEADERS)
set(_cef_interface_text "")
foreach(header IN LISTS CEF_INTERFACE_HEADERS)
  file(READ "${header}" _content)
  string(APPEND _cef_interface_text "${_content}")
endforeach()
string(SHA1 CEF_API_HASH "${_cef_interface_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CEF_INTERFACE_HEADERS})

# Included as "include/cef_api_hash.h", beside the interface headers.
set(CEF_GENERATED_INCLUDE_DIR "${PROJECT_BINARY_DIR}/generated")
file(CONFIGURE OUTPUT "${CEF_GENERATED_INCLUDE_DIR}/include/cef_api_hash.h" CONTENT
[[// Generated from the runtime interface headers; do not edit.

#ifndef CEF_INCLUDE_CEF_API_HASH_H_
#define CEF_INCLUDE_CEF_API_HASH_H_

#include "include/internal/cef_export.h"

#define CEF_API_HASH_PLATFORM "@CEF_API_HASH@"

extern "C" {
// The interface hash that the runtime library was built with.
CEF_EXPORT const char* cef_api_hash(int entry);
}

#endif  // CEF_INCLUDE_CEF_API_HASH_H_
]] @ONLY)
