#include "runtime/sandbox_win/sandbox_exports.h"

#include "runtime/sandbox_win/integrity_level.h"

namespace {

// A handle that is closed twice may by then belong to anyone: nothing the
// process does after that can be trusted. A fail-fast exception passes no
// handler on its way to Windows Error Reporting.
void EndProcess(sandbox::HandleFault fault, HANDLE handle) {
  RaiseFailFastException(nullptr, nullptr, 0);
}

}  // namespace

bool IsSandboxedProcess() {
  return sandbox::IsSandboxedIntegrityLevel(sandbox::ProcessIntegrityLevel());
}

sandbox::HandleVerifier* GetHandleVerifier() {
  // Never destroyed: handles are still closed while the process exits.
  static auto* const verifier = new sandbox::HandleVerifier(&EndProcess);
  return verifier;
}
