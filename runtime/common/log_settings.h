// The engine's side of the runtime log: which records are written.

#ifndef TESSERA_RUNTIME_COMMON_LOG_SETTINGS_H_
#define TESSERA_RUNTIME_COMMON_LOG_SETTINGS_H_

#include "include/internal/cef_types.h"

namespace cef_runtime {

// Records below `severity` are dropped from now on; LOGSEVERITY_DEFAULT
// stands for LOGSEVERITY_INFO, as in the global settings. FATAL records are
// always written, LOGSEVERITY_DISABLE included: they end the process, and an
// ending without a word would leave nothing to go on.
void SetMinLogLevel(cef_log_severity_t severity);

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_LOG_SETTINGS_H_
