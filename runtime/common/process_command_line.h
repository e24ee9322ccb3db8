// The process's own arguments, as the runtime reads them for itself rather
// than from the entry point.

#ifndef TESSERA_RUNTIME_COMMON_PROCESS_COMMAND_LINE_H_
#define TESSERA_RUNTIME_COMMON_PROCESS_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace cef_runtime {

// The process's arguments as UTF-8, program first. The list stays valid for
// the life of the process, even after SetProcessArgumentsForTesting.
const std::vector<std::string>& ProcessArguments();

// Makes the process look as if it had been started with `arguments`, so that
// an in-process test can play a sub-process or another start.
void SetProcessArgumentsForTesting(std::vector<std::string> arguments);

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_PROCESS_COMMAND_LINE_H_
