// The runtime's command line: a program, switches and arguments, kept in
// the order in which they were given.

#ifndef TESSERA_RUNTIME_COMMON_COMMAND_LINE_IMPL_H_
#define TESSERA_RUNTIME_COMMON_COMMAND_LINE_IMPL_H_

#include <string>
#include <vector>

#include "include/cef_command_line.h"

namespace cef_runtime {

class CommandLineImpl : public CefCommandLine {
 public:
  // An empty command line that can be changed.
  CommandLineImpl();
  // The command line of the UTF-8 arguments `argv`, program first.
  CommandLineImpl(const std::vector<std::string>& argv, bool read_only);
  CommandLineImpl(const CommandLineImpl&) = delete;
  CommandLineImpl& operator=(const CommandLineImpl&) = delete;

  // CefCommandLine:
  bool IsValid() override;
  bool IsReadOnly() override;
  CefRefPtr<CefCommandLine> Copy() override;
  void InitFromArgv(int argc, const char* const* argv) override;
  void InitFromString(const CefString& command_line) override;
  void Reset() override;
  void GetArgv(std::vector<CefString>& argv) override;
  CefString GetCommandLineString() override;
  CefString GetProgram() override;
  void SetProgram(const CefString& program) override;
  bool HasSwitches() override;
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(SwitchMap& switches) override;
  void AppendSwitch(const CefString& name) override;
  void AppendSwitchWithValue(const CefString& name,
                             const CefString& value) override;
  bool HasArguments() override;
  void GetArguments(ArgumentList& arguments) override;
  void AppendArgument(const CefString& argument) override;
  void PrependWrapper(const CefString& wrapper) override;

 private:
  ~CommandLineImpl() override = default;

  void Parse(std::vector<std::u16string> argv);
  void AddSwitch(std::u16string name, std::u16string value);
  void AddArgument(std::u16string argument);
  // Where the argument section's switch terminator is, or argv_.size().
  size_t TerminatorIndex() const;

  const bool read_only_;
  // The program first, then wrapper leftovers and switches, then from
  // `begin_args_` on the arguments with at most one "--" among them, which
  // keeps later arguments from being read as switches.
  std::vector<std::u16string> argv_;
  size_t begin_args_ = 1;
  SwitchMap switches_;

  IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_COMMAND_LINE_IMPL_H_
