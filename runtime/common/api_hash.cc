#include "include/cef_api_hash.h"

// One hash serves every entry: the interface has a single version.
const char* cef_api_hash(int entry) {
#if defined(CEF_API_HASH_OVERRIDE)
  // A copy of the library that poses as another interface version.
  return CEF_API_HASH_OVERRIDE;
#else
  return CEF_API_HASH_PLATFORM;
#endif
}
