/*
 * Builds one command line from the arguments after the program's name for wWinMain, and gives the
 * runtime the full list, so that both see the same start.
 */
#include "tests/shell/shell_runner.h"

#include <string>

#include "include/internal/cef_string.h"
#include "platform/win32.h"
#include "runtime/common/process_command_line.h"

int RunShell(std::vector<std::string> arguments) {
  std::string tail;
  for (size_t i = 1; i < arguments.size(); ++i)
    tail += (i > 1 ? " " : "") + arguments[i];
  std::u16string command_line;
  cef_string_utf8_to_utf16(tail.data(), tail.size(), &command_line);

  cef_runtime::SetProcessArgumentsForTesting(std::move(arguments));
  // Its address serves as a non-null instance handle.
  static char module_anchor;
  return wWinMain(reinterpret_cast<HINSTANCE>(&module_anchor), nullptr,
                  reinterpret_cast<LPWSTR>(command_line.data()),
                  SW_SHOWDEFAULT);
}
