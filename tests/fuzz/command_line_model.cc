/*
 * Holds the expected state of a command line as separate parts and joins them into an argv only
 * when asked. Text goes through Split to become words and through Parse to become program,
 * switches and arguments; the append, set, reset and wrapper calls then change those parts in
 * place. Argv writes the wrapper and program words first, then the switches, then the arguments,
 * whatever order the calls came in.
 */
#include "tests/fuzz/command_line_model.h"

#include <algorithm>

namespace fuzz {

namespace {

constexpr std::u16string_view kBlanks = u" \t";
constexpr std::u16string_view kTerminator = u"--";

bool IsBlank(char16_t c) {
  return kBlanks.find(c) != std::u16string_view::npos;
}

// "--" or else "-" comes off a switch.
std::u16string_view WithoutSwitchPrefix(std::u16string_view text) {
  if (text.starts_with(u"--"))
    return text.substr(2);
  if (text.starts_with(u"-"))
    return text.substr(1);
  return text;
}

// Gives nullopt for a word to be kept as an argument: one with no prefix, a bare "-", or one with
// no name, such as "--=x". The first '=' splits, so "--a=b=c" gives "a" and "b=c".
std::optional<std::pair<std::u16string, std::u16string>> ParseSwitch(
    std::u16string_view word) {
  const std::u16string_view body = WithoutSwitchPrefix(word);
  if (body.size() == word.size() || body.empty() || body.front() == u'=')
    return std::nullopt;
  const size_t equals = body.find(u'=');
  if (equals == std::u16string_view::npos)
    return std::pair(CommandLineModel::SwitchName(body), std::u16string());
  return std::pair(CommandLineModel::SwitchName(body.substr(0, equals)),
                   std::u16string(body.substr(equals + 1)));
}

}  // namespace

// One empty word stands for the missing program; words_ never gets shorter than that, which
// front() relies on.
CommandLineModel::CommandLineModel() : words_(1) {}

// static
std::u16string CommandLineModel::SwitchName(std::u16string_view text) {
  std::u16string name(text);
  for (char16_t& c : name) {
    if (c >= u'A' && c <= u'Z')
      c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return name;
}

// static
CommandLineModel CommandLineModel::Parse(
    const std::vector<std::u16string>& argv) {
  CommandLineModel model;
  if (argv.empty())
    return model;
  model.words_.front() = argv.front();
  bool switches_ended = false;
  for (size_t i = 1; i < argv.size(); ++i) {
    if (!switches_ended && argv[i] == kTerminator) {
      switches_ended = true;
      // An argument such as "-=x" may already have set the position through AppendArgument, and
      // the earlier one stands.
      if (!model.terminator_)
        model.terminator_ = model.arguments_.size();
      continue;
    }
    const auto parsed = switches_ended ? std::nullopt : ParseSwitch(argv[i]);
    if (parsed)
      model.switches_.push_back(*parsed);
    else
      model.AppendArgument(argv[i]);
  }
  return model;
}

// static
std::vector<std::u16string> CommandLineModel::Split(std::u16string_view text) {
  std::vector<std::u16string> words;
  size_t i = text.find_first_not_of(kBlanks);
  if (i == std::u16string_view::npos)
    return words;

  std::u16string program;
  for (bool quoted = false; i < text.size() && (quoted || !IsBlank(text[i]));
       ++i) {
    if (text[i] == u'"')
      quoted = !quoted;
    else
      program.push_back(text[i]);
  }
  words.push_back(std::move(program));

  while ((i = text.find_first_not_of(kBlanks, i)) !=
         std::u16string_view::npos) {
    std::u16string word;
    bool quoted = false;
    size_t backslashes = 0;
    // Backslashes are only counted until the next character shows what they mean: three and a
    // quote give one backslash and a literal quote.
    for (; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'\\') {
        ++backslashes;
        continue;
      }
      if (c == u'"') {
        word.append(backslashes / 2, u'\\');
        if (backslashes % 2 == 1) {
          word.push_back(u'"');
        } else if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
          word.push_back(u'"');
          // Skips the second quote and stays inside the quoted part, so "a""b" reads as a"b.
          ++i;
        } else {
          quoted = !quoted;
        }
        backslashes = 0;
        continue;
      }
      // Comes before the blank test so that a word ending in backslashes keeps them.
      word.append(backslashes, u'\\');
      backslashes = 0;
      if (!quoted && IsBlank(c))
        break;
      word.push_back(c);
    }
    word.append(backslashes, u'\\');
    words.push_back(std::move(word));
  }
  return words;
}

// An '=' in the name is not split here, so "a=b" is stored whole but reads as switch "a" once Argv
// is parsed again.
void CommandLineModel::AppendSwitch(std::u16string_view name,
                                    std::u16string value) {
  const std::u16string_view body = WithoutSwitchPrefix(name);
  if (!body.empty())
    switches_.emplace_back(SwitchName(body), std::move(value));
}

void CommandLineModel::AppendArgument(std::u16string argument) {
  // A lone "-" needs no terminator. Appending "a" and then "-b" sets the position to 1, giving "a
  // -- -b".
  if (!terminator_ && argument.size() > 1 && argument.front() == u'-')
    terminator_ = arguments_.size();
  arguments_.push_back(std::move(argument));
}

void CommandLineModel::SetProgram(std::u16string program) {
  words_.front() = std::move(program);
}

void CommandLineModel::Reset() {
  words_.resize(1);
  switches_.clear();
  arguments_.clear();
  terminator_.reset();
}

void CommandLineModel::PrependWrapper(std::u16string_view wrapper) {
  std::vector<std::u16string> words;
  size_t start = 0;
  while ((start = wrapper.find_first_not_of(kBlanks, start)) !=
         std::u16string_view::npos) {
    // With no further blank the search gives npos, which min turns into the end of the text.
    const size_t end =
        std::min(wrapper.find_first_of(kBlanks, start), wrapper.size());
    words.emplace_back(wrapper.substr(start, end - start));
    start = end;
  }
  words_.insert(words_.begin(), words.begin(), words.end());
}

std::vector<std::u16string> CommandLineModel::Argv() const {
  std::vector<std::u16string> argv = words_;
  for (const auto& [name, value] : switches_)
    argv.push_back(value.empty() ? u"--" + name : u"--" + name + u"=" + value);
  // Runs one step past the last argument to write a "--" that ends the line.
  for (size_t i = 0; i <= arguments_.size(); ++i) {
    if (terminator_ == i)
      argv.emplace_back(kTerminator);
    if (i < arguments_.size())
      argv.push_back(arguments_[i]);
  }
  return argv;
}

// Assignment lets a later duplicate win, while Argv still lists both.
std::map<std::u16string, std::u16string> CommandLineModel::Switches() const {
  std::map<std::u16string, std::u16string> switches;
  for (const auto& [name, value] : switches_)
    switches[name] = value;
  return switches;
}

}  // namespace fuzz
