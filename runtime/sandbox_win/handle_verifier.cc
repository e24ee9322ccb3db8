/*
 * Keeps a map from handle to owner address under a mutex and reports each take or give-up that
 * disagrees with it. Both methods reach their verdict under the lock and call the fault handler
 * once it is released.
 */
#include "runtime/sandbox_win/handle_verifier.h"

#include <optional>
#include <utility>

namespace sandbox {

HandleVerifier::HandleVerifier(FaultHandler on_fault)
    : on_fault_(std::move(on_fault)) {}

HandleVerifier::~HandleVerifier() = default;

void HandleVerifier::StartTracking(HANDLE handle, const void* owner) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // An existing entry is left untouched, so a second take is a fault even when the same owner
    // makes it.
    if (owners_.try_emplace(handle, owner).second)
      return;
  }
  // Outside the lock: the handler may close handles through the verifier.
  on_fault_(HandleFault::kAlreadyOwned, handle);
}

void HandleVerifier::StopTracking(HANDLE handle, const void* owner) {
  std::optional<HandleFault> fault;
  {
    std::lock_guard<std::mutex> hold(lock_);
    const auto entry = owners_.find(handle);
    if (entry == owners_.end())
      fault = HandleFault::kNotOwned;
    else if (entry->second != owner)
      fault = HandleFault::kOtherOwner;
    else
      owners_.erase(entry);
  }
  if (fault)
    on_fault_(*fault, handle);
}

}  // namespace sandbox
