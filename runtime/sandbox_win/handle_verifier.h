// The process's record of which owner holds each handle it closes through
// the verifier. A handle value is reused by Windows as soon as it is closed,
// so a second close, or a close by code that does not own the handle, shuts
// whatever object now has that value; the verifier sees such a close before
// it happens.

#ifndef TESSERA_RUNTIME_SANDBOX_WIN_HANDLE_VERIFIER_H_
#define TESSERA_RUNTIME_SANDBOX_WIN_HANDLE_VERIFIER_H_

#include <windows.h>

#include <functional>
#include <mutex>
#include <unordered_map>

namespace sandbox {

enum class HandleFault {
  // An owner takes a handle that another owner holds: two owners would
  // close it, or it was closed behind the verifier's back and reused.
  kAlreadyOwned,
  // A handle that no owner holds is given up: a second close, or the close
  // of a handle the verifier never saw taken.
  kNotOwned,
  // A handle is given up by an owner that does not hold it.
  kOtherOwner,
};

class HandleVerifier {
 public:
  using FaultHandler = std::function<void(HandleFault fault, HANDLE handle)>;

  // `on_fault` hears every fault; a fault leaves the record as it was.
  explicit HandleVerifier(FaultHandler on_fault);
  HandleVerifier(const HandleVerifier&) = delete;
  HandleVerifier& operator=(const HandleVerifier&) = delete;
  ~HandleVerifier();

  // `owner` now holds `handle`.
  void StartTracking(HANDLE handle, const void* owner);
  // `owner` gives `handle` up, just before closing it.
  void StopTracking(HANDLE handle, const void* owner);

 private:
  FaultHandler on_fault_;
  std::mutex lock_;
  std::unordered_map<HANDLE, const void*> owners_;
};

}  // namespace sandbox

#endif  // TESSERA_RUNTIME_SANDBOX_WIN_HANDLE_VERIFIER_H_
