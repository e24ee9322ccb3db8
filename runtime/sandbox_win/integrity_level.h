// Whether a process is a sandboxed target, told from the integrity level of
// its token. Windows gives a standard user's processes medium integrity and
// an elevated user's high; the runtime starts its sandboxed sub-processes at
// low or untrusted integrity, below which no object of the user's can be
// written to.

#ifndef TESSERA_RUNTIME_SANDBOX_WIN_INTEGRITY_LEVEL_H_
#define TESSERA_RUNTIME_SANDBOX_WIN_INTEGRITY_LEVEL_H_

#include <windows.h>

#include <optional>

namespace sandbox {

// The integrity level (a SECURITY_MANDATORY_*_RID) that a token's label
// names: its SID's last sub-authority. Nothing when the SID has none.
std::optional<DWORD> IntegrityLevelOf(const TOKEN_MANDATORY_LABEL& label);

// The calling process's integrity level, or nothing when its token cannot
// be read.
std::optional<DWORD> ProcessIntegrityLevel();

// A process below medium integrity is a sandboxed target. So is one that
// cannot read its own token: only a restricted token denies its process
// that.
bool IsSandboxedIntegrityLevel(std::optional<DWORD> level);

}  // namespace sandbox

#endif  // TESSERA_RUNTIME_SANDBOX_WIN_INTEGRITY_LEVEL_H_
