// A handle that the sandbox library owns and closes, with the process-wide
// handle verifier watching the take and the close.

#ifndef TESSERA_RUNTIME_SANDBOX_WIN_SCOPED_HANDLE_H_
#define TESSERA_RUNTIME_SANDBOX_WIN_SCOPED_HANDLE_H_

#include <windows.h>

namespace sandbox {

class ScopedHandle {
 public:
  // Takes `handle`, which the caller has just opened.
  explicit ScopedHandle(HANDLE handle);
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle();

  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace sandbox

#endif  // TESSERA_RUNTIME_SANDBOX_WIN_SCOPED_HANDLE_H_
