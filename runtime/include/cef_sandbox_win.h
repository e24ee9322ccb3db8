// The sandbox information that the process entry hands to the runtime.

#ifndef CEF_INCLUDE_CEF_SANDBOX_WIN_H_
#define CEF_INCLUDE_CEF_SANDBOX_WIN_H_

#include "include/internal/cef_export.h"

extern "C" {
CEF_EXPORT void* cef_sandbox_info_create();
CEF_EXPORT void cef_sandbox_info_destroy(void* sandbox_info);
}

// Creates the sandbox information on construction and destroys it on
// destruction, so every path out of the entry releases it.
class CefScopedSandboxInfo {
 public:
  CefScopedSandboxInfo() : sandbox_info_(cef_sandbox_info_create()) {}
  ~CefScopedSandboxInfo() { cef_sandbox_info_destroy(sandbox_info_); }
  CefScopedSandboxInfo(const CefScopedSandboxInfo&) = delete;
  CefScopedSandboxInfo& operator=(const CefScopedSandboxInfo&) = delete;

  void* sandbox_info() const { return sandbox_info_; }

 private:
  void* sandbox_info_;
};

#endif  // CEF_INCLUDE_CEF_SANDBOX_WIN_H_
