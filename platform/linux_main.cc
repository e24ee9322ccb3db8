// The loader's part on Linux: like the Windows loader, it calls wWinMain with
// the module's instance handle, the command line after the program name and
// the default show command. The runtime reads the full command line itself.

#include <string>

#include "include/internal/cef_string.h"
#include "platform/win32.h"

// The image base of the executable, which is what an instance handle is.
extern "C" const char __executable_start[];

namespace {

std::string JoinArguments(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      joined += ' ';
    const std::string argument = argv[i];
    if (argument.find(' ') == std::string::npos)
      joined += argument;
    else
      joined += '"' + argument + '"';
  }
  return joined;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string arguments = JoinArguments(argc, argv);
  std::u16string command_line;
  cef_string_utf8_to_utf16(arguments.data(), arguments.size(), &command_line);
  HINSTANCE instance =
      reinterpret_cast<HINSTANCE>(const_cast<char*>(__executable_start));
  return wWinMain(instance, nullptr, command_line.data(), SW_SHOWDEFAULT);
}
