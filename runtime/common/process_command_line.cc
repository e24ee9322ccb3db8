#include "runtime/common/process_command_line.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

namespace cef_runtime {

namespace {

// The kernel's copy of argv: each argument ends with a NUL byte.
std::vector<std::string> ReadProcCmdline() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string content{std::istreambuf_iterator<char>(file),
                            std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find('\0', start);
    if (end == std::string::npos)
      end = content.size();
    arguments.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

struct ArgumentsState {
  std::mutex mutex;
  // Every list ever handed out is kept, so that a reference that a caller
  // still holds survives a test replacing the arguments.
  std::deque<std::vector<std::string>> lists;
};

// Never destroyed: threads of the runtime may still ask during exit.
ArgumentsState& State() {
  static ArgumentsState* const state = new ArgumentsState();
  return *state;
}

}  // namespace

const std::vector<std::string>& ProcessArguments() {
  ArgumentsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.lists.empty())
    state.lists.push_back(ReadProcCmdline());
  return state.lists.back();
}

void SetProcessArgumentsForTesting(std::vector<std::string> arguments) {
  ArgumentsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.lists.push_back(std::move(arguments));
}

}  // namespace cef_runtime
