/*
 * Reads the integrity label of the process's token, reduces it to one number and compares that
 * with medium integrity. A failed read travels as an empty optional, which the final test counts
 * as sandboxed.
 */
#include "runtime/sandbox_win/integrity_level.h"

#include "runtime/sandbox_win/scoped_handle.h"

namespace sandbox {

namespace {

constexpr DWORD kMediumIntegrity = SECURITY_MANDATORY_MEDIUM_RID;

}  // namespace

std::optional<DWORD> IntegrityLevelOf(const TOKEN_MANDATORY_LABEL& label) {
  const UCHAR count = *GetSidSubAuthorityCount(label.Label.Sid);
  if (count == 0)
    return std::nullopt;
  // Sub-authorities count from 0: S-1-16-8192 has one, so index 0 gives 8192, medium integrity.
  return *GetSidSubAuthority(label.Label.Sid, count - 1);
}

std::optional<DWORD> ProcessIntegrityLevel() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return std::nullopt;
  // Owned from here on, so the token is closed on the failure return below as well.
  const ScopedHandle owned_token(token);
  // The label's SID follows the label; no SID is longer than
  // SECURITY_MAX_SID_SIZE.
  alignas(TOKEN_MANDATORY_LABEL)
      BYTE buffer[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  if (!GetTokenInformation(owned_token.get(), TokenIntegrityLevel, buffer,
                           sizeof(buffer), &size)) {
    return std::nullopt;
  }
  return IntegrityLevelOf(*reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer));
}

bool IsSandboxedIntegrityLevel(std::optional<DWORD> level) {
  // The comparison is strict: low (4096) is sandboxed, medium (8192) is not.
  return !level || *level < kMediumIntegrity;
}

}  // namespace sandbox
