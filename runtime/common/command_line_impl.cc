/*
 * Keeps a command line as a list of words plus a map of its switches, and converts between that
 * form and plain text. Input from an argument array or from a single string ends in Parse, which
 * hands each word after the program to AddSwitch or AddArgument; the append methods use the same
 * two. In argv_ the words before begin_args_ are the program and switches, and those from it on
 * are arguments, while switches_ repeats the switches under lower-case names for lookup. Methods
 * that change the object do nothing when it is read-only.
 */
#include "runtime/common/command_line_impl.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "runtime/common/process_command_line.h"

namespace cef_runtime {

namespace {

constexpr std::u16string_view kSwitchTerminator = u"--";
// The longer prefix must come first, or "--name" would match "-" and keep a dash in its name.
constexpr std::u16string_view kSwitchPrefixes[] = {u"--", u"-"};
constexpr char16_t kSwitchValueSeparator = '=';

bool IsBlank(char16_t c) {
  return c == ' ' || c == '\t';
}

size_t SwitchPrefixLength(std::u16string_view text) {
  for (std::u16string_view prefix : kSwitchPrefixes) {
    if (text.starts_with(prefix))
      return prefix.size();
  }
  return 0;
}

// Switch names are matched without regard to ASCII case, as on Windows.
std::u16string LowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= 'A' && c <= 'Z')
      c += 'a' - 'A';
  }
  return lower;
}

// Splits "--name=value" or "-name"; "-", "--" and "--=value" are no
// switches.
bool ParseSwitch(std::u16string_view text,
                 std::u16string* name,
                 std::u16string* value) {
  const size_t prefix = SwitchPrefixLength(text);
  if (prefix == 0)
    return false;
  const std::u16string_view body = text.substr(prefix);
  // Only the first '=' separates: "--a=b=c" gives the name "a" and the value "b=c". Without one,
  // npos makes the substr below take the whole body.
  const size_t separator = body.find(kSwitchValueSeparator);
  if (separator == 0 || body.empty())
    return false;
  *name = LowerAscii(body.substr(0, separator));
  *value = separator == std::u16string_view::npos
               ? std::u16string()
               : std::u16string(body.substr(separator + 1));
  return true;
}

// Wider than ParseSwitch, since "--" and "--=value" count here too. AddArgument uses it to decide
// whether a terminator is needed.
bool LooksLikeSwitch(std::u16string_view text) {
  return text.size() > 1 && text.front() == '-';
}

// The conversion's verdict is ignored: malformed bytes become U+FFFD and the argument is kept.
std::u16string ToUtf16(std::string_view utf8) {
  std::u16string utf16;
  cef_string_utf8_to_utf16(utf8.data(), utf8.size(), &utf16);
  return utf16;
}

// The inverse of CommandLineToArgvW's rules for an argument: backslashes
// are literal unless they precede a quote, so only those are doubled.
std::u16string QuoteArgument(const std::u16string& argument) {
  // An empty argument has to be quoted, or it would vanish when the line is split again.
  if (!argument.empty() &&
      argument.find_first_of(u" \t\"") == std::u16string::npos) {
    return argument;
  }
  std::u16string quoted = u"\"";
  size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // With one backslash before a quote, 2 * 1 + 1 = 3 are written: two stand for the backslash
    // and the third makes the quote literal. Before any other character the count stays as it was.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    quoted.push_back(c);
    backslashes = 0;
  }
  // Backslashes at the end come before the closing quote, so they are doubled to keep it from
  // being read as a literal one.
  quoted.append(2 * backslashes, '\\');
  quoted.push_back('"');
  return quoted;
}

// A program path is read with quotes only, backslashes being separators.
std::u16string QuoteProgram(const std::u16string& program) {
  if (!program.empty() &&
      std::none_of(program.begin(), program.end(), IsBlank)) {
    return program;
  }
  return u"\"" + program + u"\"";
}

// CommandLineToArgvW's rules, simplified: blanks separate arguments outside
// quotes; 2n backslashes and a quote give n backslashes and open or close a
// quoted part, 2n+1 give n and a literal quote, and "" inside a quoted part
// is a literal quote.
std::vector<std::u16string> SplitCommandLine(std::u16string_view text) {
  std::vector<std::u16string> argv;
  size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < text.size() && IsBlank(text[i]))
      ++i;
  };
  skip_blanks();
  if (i == text.size())
    return argv;

  std::u16string program;
  // Quotes are dropped wherever they stand and only switch blanks between separating and literal.
  // An unclosed quote takes the rest of the text into the program.
  for (bool quoted = false; i < text.size(); ++i) {
    if (text[i] == '"')
      quoted = !quoted;
    else if (!quoted && IsBlank(text[i]))
      break;
    else
      program.push_back(text[i]);
  }
  argv.push_back(std::move(program));

  // Skipping blanks before each test keeps trailing blanks from adding an empty argument, while a
  // quoted "" does add one.
  for (skip_blanks(); i < text.size(); skip_blanks()) {
    std::u16string argument;
    bool quoted = false;
    while (i < text.size() && (quoted || !IsBlank(text[i]))) {
      if (text[i] == '\\') {
        const size_t run_end = text.find_first_not_of(u'\\', i);
        const size_t backslashes =
            (run_end == std::u16string_view::npos ? text.size() : run_end) - i;
        i += backslashes;
        if (i < text.size() && text[i] == '"') {
          argument.append(backslashes / 2, '\\');
          // An odd run uses up the quote as a literal. After an even run the quote is left in
          // place, and the next round lets it open or close a quoted part.
          if (backslashes % 2 == 1) {
            argument.push_back('"');
            ++i;
          }
        } else {
          argument.append(backslashes, '\\');
        }
      } else if (text[i] == '"') {
        if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
          argument.push_back('"');
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.push_back(text[i++]);
      }
    }
    argv.push_back(std::move(argument));
  }
  return argv;
}

}  // namespace

// One empty word stands for the program. Other methods read argv_[0] unchecked, so argv_ must
// never become empty.
CommandLineImpl::CommandLineImpl() : read_only_(false), argv_(1) {}

CommandLineImpl::CommandLineImpl(const std::vector<std::string>& argv,
                                 bool read_only)
    : read_only_(read_only) {
  std::vector<std::u16string> utf16;
  utf16.reserve(argv.size());
  for (const std::string& argument : argv)
    utf16.push_back(ToUtf16(argument));
  Parse(std::move(utf16));
}

bool CommandLineImpl::IsValid() {
  return true;
}

bool CommandLineImpl::IsReadOnly() {
  return read_only_;
}

CefRefPtr<CefCommandLine> CommandLineImpl::Copy() {
  // The copy can be changed even when its source is read-only. The fields are copied as they are,
  // which keeps wrapper words ahead of begin_args_; parsing argv_ again would sort them anew.
  CefRefPtr<CommandLineImpl> copy = new CommandLineImpl();
  copy->argv_ = argv_;
  copy->begin_args_ = begin_args_;
  copy->switches_ = switches_;
  return copy;
}

void CommandLineImpl::InitFromArgv(int argc, const char* const* argv) {
  if (read_only_)
    return;
  std::vector<std::u16string> utf16;
  for (int i = 0; argv && i < argc; ++i)
    utf16.push_back(ToUtf16(argv[i] ? argv[i] : ""));
  Parse(std::move(utf16));
}

void CommandLineImpl::InitFromString(const CefString& command_line) {
  if (read_only_)
    return;
  Parse(SplitCommandLine(command_line.ToString16()));
}

void CommandLineImpl::Reset() {
  if (read_only_)
    return;
  argv_.resize(1);
  begin_args_ = 1;
  switches_.clear();
}

void CommandLineImpl::GetArgv(std::vector<CefString>& argv) {
  argv.assign(argv_.begin(), argv_.end());
}

CefString CommandLineImpl::GetCommandLineString() {
  if (argv_.size() == 1 && argv_[0].empty())
    return CefString();
  std::u16string line = QuoteProgram(argv_[0]);
  for (size_t i = 1; i < argv_.size(); ++i) {
    line.push_back(' ');
    line += QuoteArgument(argv_[i]);
  }
  return CefString(std::move(line));
}

CefString CommandLineImpl::GetProgram() {
  return CefString(argv_[0]);
}

void CommandLineImpl::SetProgram(const CefString& program) {
  if (read_only_)
    return;
  argv_[0] = program.ToString16();
}

bool CommandLineImpl::HasSwitches() {
  return !switches_.empty();
}

// The name is lowered to match the keys that AddSwitch stores, but a leading "--" is not stripped
// here, unlike in AppendSwitchWithValue.
bool CommandLineImpl::HasSwitch(const CefString& name) {
  return switches_.contains(CefString(LowerAscii(name.ToString16())));
}

// Empty means either no such switch or one without a value; HasSwitch tells the two apart.
CefString CommandLineImpl::GetSwitchValue(const CefString& name) {
  const auto it = switches_.find(CefString(LowerAscii(name.ToString16())));
  return it == switches_.end() ? CefString() : it->second;
}

void CommandLineImpl::GetSwitches(SwitchMap& switches) {
  switches = switches_;
}

void CommandLineImpl::AppendSwitch(const CefString& name) {
  AppendSwitchWithValue(name, CefString());
}

void CommandLineImpl::AppendSwitchWithValue(const CefString& name,
                                            const CefString& value) {
  if (read_only_)
    return;
  std::u16string_view text = name.ToString16();
  text.remove_prefix(SwitchPrefixLength(text));
  if (text.empty())
    return;
  AddSwitch(LowerAscii(text), value.ToString16());
}

bool CommandLineImpl::HasArguments() {
  // The terminator lies in the argument section but is no argument, so a lone "--" gives false.
  const size_t count = argv_.size() - begin_args_;
  return count > (TerminatorIndex() < argv_.size() ? 1 : 0);
}

void CommandLineImpl::GetArguments(ArgumentList& arguments) {
  arguments.clear();
  // Only the first "--" is left out; a later one was added as an argument and is returned as one.
  const size_t terminator = TerminatorIndex();
  for (size_t i = begin_args_; i < argv_.size(); ++i) {
    if (i != terminator)
      arguments.emplace_back(argv_[i]);
  }
}

void CommandLineImpl::AppendArgument(const CefString& argument) {
  if (read_only_)
    return;
  AddArgument(argument.ToString16());
}

void CommandLineImpl::PrependWrapper(const CefString& wrapper) {
  if (read_only_)
    return;
  // Split on blanks only, as a debugger or launcher prefix is written.
  std::vector<std::u16string> words;
  const std::u16string& text = wrapper.ToString16();
  for (size_t start = 0; start < text.size();) {
    // When no blank is left, npos is cut down to the text's size, so the last word is taken and
    // the loop ends.
    const size_t end = std::min(text.find_first_of(u" \t", start), text.size());
    if (end > start)
      words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The wrapper's first word becomes argv_[0], and the old program moves behind the wrapper.
  // Raising begin_args_ by the same number keeps it out of the arguments: with two wrapper words 1
  // becomes 3. Wrapper words that look like switches do not enter switches_.
  argv_.insert(argv_.begin(), words.begin(), words.end());
  begin_args_ += words.size();
}

// Replaces the whole content. Switches move ahead of arguments, so "app a --x b" is stored as "app
// --x a b"; after the first "--" every word is an argument.
void CommandLineImpl::Parse(std::vector<std::u16string> argv) {
  argv_.assign(1, argv.empty() ? std::u16string() : std::move(argv[0]));
  begin_args_ = 1;
  switches_.clear();
  bool parse_switches = true;
  for (size_t i = 1; i < argv.size(); ++i) {
    std::u16string name;
    std::u16string value;
    if (parse_switches && argv[i] == kSwitchTerminator) {
      parse_switches = false;
      // An argument that looked like a switch may have brought one already.
      if (TerminatorIndex() == argv_.size())
        argv_.push_back(std::move(argv[i]));
    } else if (parse_switches && ParseSwitch(argv[i], &name, &value)) {
      AddSwitch(std::move(name), std::move(value));
    } else {
      AddArgument(std::move(argv[i]));
    }
  }
}

// Inserts after the earlier switches and before the first argument, then moves the boundary along.
// An empty value loses its '=', so "--x=" is stored as "--x".
void CommandLineImpl::AddSwitch(std::u16string name, std::u16string value) {
  std::u16string text = u"--" + name;
  if (!value.empty())
    text += kSwitchValueSeparator + value;
  argv_.insert(argv_.begin() + begin_args_, std::move(text));
  ++begin_args_;
  // A repeated switch keeps each of its words in argv_, but the map holds only the latest value.
  // The name is moved from here, so its text must be built before.
  switches_[CefString(std::move(name))] = CefString(std::move(value));
}

// The first argument that looks like a switch, such as "-x", gets a "--" before it. Text from
// GetCommandLineString can then be parsed again without turning it into a switch.
void CommandLineImpl::AddArgument(std::u16string argument) {
  if (LooksLikeSwitch(argument) && TerminatorIndex() == argv_.size())
    argv_.emplace_back(kSwitchTerminator);
  argv_.push_back(std::move(argument));
}

// The search starts at begin_args_, so a "--" among wrapper words is not taken for the terminator.
size_t CommandLineImpl::TerminatorIndex() const {
  const auto it =
      std::find(argv_.begin() + begin_args_, argv_.end(), kSwitchTerminator);
  return it - argv_.begin();
}

}  // namespace cef_runtime

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
  return new cef_runtime::CommandLineImpl();
}

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  return new cef_runtime::CommandLineImpl(cef_runtime::ProcessArguments(),
                                          /*read_only=*/true);
}
