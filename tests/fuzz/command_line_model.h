// What a command line holds after each call, from the rules that the
// runtime's command-line interface and its tests document: the program,
// wrapper words, switches in the order given, and arguments with at most
// one "--" among them, standing before the first argument that could pass
// for a switch or where a "--" ended the switches.

#ifndef TESSERA_TESTS_FUZZ_COMMAND_LINE_MODEL_H_
#define TESSERA_TESTS_FUZZ_COMMAND_LINE_MODEL_H_

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

class CommandLineModel {
 public:
  // An empty command line: no program.
  CommandLineModel();

  // The command line of `argv`, program first: "--name", "--name=value",
  // "-name" and "-name=value" are switches, named in ASCII lower case,
  // until a "--" ends them; anything else is an argument.
  static CommandLineModel Parse(const std::vector<std::u16string>& argv);

  // A Windows command line split into its words, program first: blanks
  // outside quotes separate words; in the program quotes only group; in an
  // argument 2n backslashes and a quote give n backslashes and a quote that
  // opens or closes a quoted part, 2n+1 give n and a literal quote, other
  // backslashes are literal, and "" inside a quoted part is a literal quote.
  static std::vector<std::u16string> Split(std::u16string_view text);

  // A switch's name as stored and looked up: ASCII letters in lower case.
  static std::u16string SwitchName(std::u16string_view text);

  void AppendSwitch(std::u16string_view name, std::u16string value);
  void AppendArgument(std::u16string argument);
  void SetProgram(std::u16string program);
  // Only the program (the first word) stays.
  void Reset();
  // Words split on blanks go in front, the first becoming the program.
  void PrependWrapper(std::u16string_view wrapper);

  const std::u16string& program() const { return words_.front(); }
  const std::vector<std::u16string>& arguments() const { return arguments_; }
  std::vector<std::u16string> Argv() const;
  // The last value given under each name.
  std::map<std::u16string, std::u16string> Switches() const;

 private:
  // The program and, after a wrapper, the words that follow it.
  std::vector<std::u16string> words_;
  std::vector<std::pair<std::u16string, std::u16string>> switches_;
  std::vector<std::u16string> arguments_;
  // How many arguments stand before the "--", if there is one.
  std::optional<size_t> terminator_;
};

}  // namespace fuzz

#endif  // TESSERA_TESTS_FUZZ_COMMAND_LINE_MODEL_H_
