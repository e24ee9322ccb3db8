// Runs a program as a child process and reports how it ended.

#ifndef TESSERA_TESTS_SHELL_CHILD_PROCESS_H_
#define TESSERA_TESTS_SHELL_CHILD_PROCESS_H_

#include <string>
#include <utility>
#include <vector>

struct ChildResult {
  // The exit status, or -1 when the child did not exit normally.
  int exit_code = -1;
  std::string standard_output;
  std::string standard_error;
};

// Runs `arguments` (program first) with `environment` added to this
// process's environment, and waits for it.
ChildResult RunChild(
    const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment);

#endif  // TESSERA_TESTS_SHELL_CHILD_PROCESS_H_
