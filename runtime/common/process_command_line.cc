#include "runtime/common/process_command_line.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#if defined(_WIN32)
#include <windows.h>

#include <shellapi.h>

#include "include/internal/cef_string.h"
#endif

namespace cef_runtime {

namespace {

#if defined(_WIN32)
// Windows gives a process one command line, split here by the rules the
// C runtime applies for main().
std::vector<std::string> ReadProcessArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv)
    return arguments;
  for (int i = 0; i < count; ++i) {
    // wchar_t is a UTF-16 code unit on Windows.
    arguments.push_back(
        CefString(reinterpret_cast<const char16_t*>(argv[i])).ToString());
  }
  LocalFree(argv);
  return arguments;
}
#else
// The kernel's copy of argv: each argument ends with a NUL byte.
std::vector<std::string> ReadProcessArguments() {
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
#endif  // defined(_WIN32)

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
    state.lists.push_back(ReadProcessArguments());
  return state.lists.back();
}

void SetProcessArgumentsForTesting(std::vector<std::string> arguments) {
  ArgumentsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.lists.push_back(std::move(arguments));
}

}  // namespace cef_runtime
