// What the sandbox library exports from the executable that links it. The
// runtime's other modules look both functions up by name in the executable,
// so every module of the process shares one answer and one verifier.

#ifndef TESSERA_RUNTIME_SANDBOX_WIN_SANDBOX_EXPORTS_H_
#define TESSERA_RUNTIME_SANDBOX_WIN_SANDBOX_EXPORTS_H_

#include "runtime/sandbox_win/handle_verifier.h"

extern "C" {

// Whether the calling process runs as a sandboxed target
// (sandbox::IsSandboxedIntegrityLevel tells how).
bool IsSandboxedProcess();

// The process-wide handle verifier. It ends the process at its first fault.
sandbox::HandleVerifier* GetHandleVerifier();

}  // extern "C"

#endif  // TESSERA_RUNTIME_SANDBOX_WIN_SANDBOX_EXPORTS_H_
