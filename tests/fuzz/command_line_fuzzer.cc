// Plays a script of command-line calls (parsing an argv or a Windows
// command line, appending switches and arguments, setting the program,
// resetting, prepending a wrapper, copying) and checks after every call that
// the command line holds what command_line_model says it must, and that
// its argv and its command-line string each parse back to that content.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "include/cef_command_line.h"
#include "tests/fuzz/command_line_model.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/unicode_reference.h"

namespace {

using fuzz::Check;
using fuzz::CommandLineModel;

// What the parsing rules turn on, and letters of both cases inside and
// outside ASCII. No NUL: an argv entry cannot hold one.
constexpr char32_t kInterestingCharacters[] = {
    U'-', U'=', U'"', U'\\',     U' ',      U'\t',        U'a',
    U'B', U'z', U'Z', U'\u00E9', U'\u00C9', U'\U0001F600'};

enum class Call {
  kInitFromArgv,
  kInitFromString,
  kAppendSwitch,
  kAppendSwitchWithValue,
  kAppendArgument,
  kSetProgram,
  kReset,
  kPrependWrapper,
  kCopy,
  kHasSwitch,
  kMaxValue = kHasSwitch,
};

std::u16string ConsumeText(FuzzedDataProvider& provider, size_t max_length) {
  std::u16string text;
  const size_t length = provider.ConsumeIntegralInRange<size_t>(0, max_length);
  for (size_t i = 0; i < length; ++i) {
    char32_t c = provider.ConsumeBool()
                     ? provider.PickValueInArray(kInterestingCharacters)
                     : provider.ConsumeIntegralInRange<char32_t>(1, 0x10FFFF);
    if (fuzz::IsSurrogate(c))
      c = fuzz::kReplacementCharacter;
    fuzz::AppendUtf16(c, &text);
  }
  return text;
}

std::u16string UpperAscii(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return text;
}

std::vector<std::u16string> Strings(const std::vector<CefString>& list) {
  std::vector<std::u16string> strings;
  for (const CefString& s : list)
    strings.push_back(s.ToString16());
  return strings;
}

void InitFromArgv(CefCommandLine& line,
                  const std::vector<std::u16string>& argv) {
  std::vector<std::string> utf8;
  for (const std::u16string& word : argv) {
    bool valid = false;
    utf8.push_back(fuzz::EncodeUtf8(word, &valid));
  }
  std::vector<const char*> pointers;
  for (const std::string& word : utf8)
    pointers.push_back(word.c_str());
  line.InitFromArgv(static_cast<int>(pointers.size()), pointers.data());
}

void CheckContent(CefCommandLine& line, const CommandLineModel& model) {
  Check(line.IsValid());
  Check(!line.IsReadOnly());
  Check(line.GetProgram().ToString16() == model.program());

  std::vector<CefString> argv;
  line.GetArgv(argv);
  Check(Strings(argv) == model.Argv());

  const std::map<std::u16string, std::u16string> switches = model.Switches();
  CefCommandLine::SwitchMap switch_map;
  line.GetSwitches(switch_map);
  std::map<std::u16string, std::u16string> actual_switches;
  for (const auto& [name, value] : switch_map)
    actual_switches.emplace(name.ToString16(), value.ToString16());
  Check(actual_switches == switches);
  Check(line.HasSwitches() == !switches.empty());
  for (const auto& [name, value] : switches) {
    Check(line.HasSwitch(UpperAscii(name)));
    Check(line.GetSwitchValue(UpperAscii(name)).ToString16() == value);
  }

  CefCommandLine::ArgumentList arguments;
  line.GetArguments(arguments);
  Check(Strings(arguments) == model.arguments());
  Check(line.HasArguments() == !model.arguments().empty());
}

// The argv and the command-line string of `line` each read back as what
// that argv parses to.
void CheckRoundTrips(CefCommandLine& line, const CommandLineModel& model) {
  const CommandLineModel reparsed = CommandLineModel::Parse(model.Argv());

  std::vector<CefString> argv;
  line.GetArgv(argv);
  CefRefPtr<CefCommandLine> from_argv = CefCommandLine::CreateCommandLine();
  InitFromArgv(*from_argv, Strings(argv));
  CheckContent(*from_argv, reparsed);

  // Quotes in a program path only group, so a program with a quote of its
  // own has no command-line string.
  if (model.program().find(u'"') != std::u16string::npos)
    return;
  CefRefPtr<CefCommandLine> from_string = CefCommandLine::CreateCommandLine();
  from_string->InitFromString(line.GetCommandLineString());
  CheckContent(*from_string, reparsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  CommandLineModel model;
  // Copies taken along the way, each with what it held then: a change to
  // the copy must not reach them.
  std::vector<std::pair<CefRefPtr<CefCommandLine>, CommandLineModel>> earlier;

  while (provider.remaining_bytes() > 0) {
    switch (provider.ConsumeEnum<Call>()) {
      case Call::kInitFromArgv: {
        std::vector<std::u16string> argv(
            provider.ConsumeIntegralInRange<size_t>(0, 6));
        for (std::u16string& word : argv)
          word = ConsumeText(provider, 8);
        InitFromArgv(*line, argv);
        model = CommandLineModel::Parse(argv);
        break;
      }
      case Call::kInitFromString: {
        const std::u16string text = ConsumeText(provider, 40);
        line->InitFromString(text);
        model = CommandLineModel::Parse(CommandLineModel::Split(text));
        break;
      }
      case Call::kAppendSwitch: {
        const std::u16string name = ConsumeText(provider, 8);
        line->AppendSwitch(name);
        model.AppendSwitch(name, std::u16string());
        break;
      }
      case Call::kAppendSwitchWithValue: {
        const std::u16string name = ConsumeText(provider, 8);
        const std::u16string value = ConsumeText(provider, 8);
        line->AppendSwitchWithValue(name, value);
        model.AppendSwitch(name, value);
        break;
      }
      case Call::kAppendArgument: {
        const std::u16string argument = ConsumeText(provider, 8);
        line->AppendArgument(argument);
        model.AppendArgument(argument);
        break;
      }
      case Call::kSetProgram: {
        const std::u16string program = ConsumeText(provider, 8);
        line->SetProgram(program);
        model.SetProgram(program);
        break;
      }
      case Call::kReset:
        line->Reset();
        model.Reset();
        break;
      case Call::kPrependWrapper: {
        const std::u16string wrapper = ConsumeText(provider, 12);
        line->PrependWrapper(wrapper);
        model.PrependWrapper(wrapper);
        break;
      }
      case Call::kCopy:
        earlier.emplace_back(line, model);
        line = line->Copy();
        break;
      case Call::kHasSwitch: {
        const std::u16string name = ConsumeText(provider, 4);
        Check(line->HasSwitch(name) ==
              model.Switches().contains(CommandLineModel::SwitchName(name)));
        break;
      }
    }
    CheckContent(*line, model);
    CheckRoundTrips(*line, model);
  }
  for (auto& [copy, copied_model] : earlier)
    CheckContent(*copy, copied_model);
  return 0;
}
