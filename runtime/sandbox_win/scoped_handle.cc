/*
 * Ties a handle to an object's lifetime and uses the object's address as its owner key in the
 * process-wide verifier.
 */
#include "runtime/sandbox_win/scoped_handle.h"

#include "runtime/sandbox_win/sandbox_exports.h"

namespace sandbox {

ScopedHandle::ScopedHandle(HANDLE handle) : handle_(handle) {
  GetHandleVerifier()->StartTracking(handle_, this);
}

ScopedHandle::~ScopedHandle() {
  // Must come before CloseHandle: once closed, the value can be reused and tracked by another
  // thread.
  GetHandleVerifier()->StopTracking(handle_, this);
  CloseHandle(handle_);
}

}  // namespace sandbox
