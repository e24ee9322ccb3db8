/*
 * Exercises the command line object: parsing from an argument vector or a single string, editing,
 * writing back out, and the read-only view of the process's own arguments. Small helpers build
 * objects and copy their contents into plain standard containers, so that expectations can be
 * written as literals. One table of parse cases serves both the parsing test and the round-trip
 * test. Tests that replace the process arguments use a fixture that restores them, because those
 * arguments are shared by the whole process.
 */
#include "include/cef_command_line.h"

#include <errno.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "runtime/common/process_command_line.h"

namespace {

using Switches = std::map<std::string, std::string>;
using Strings = std::vector<std::string>;

// The expected maps are keyed by std::string, so names and values are converted to UTF-8 before
// comparison. Names arrive as the object stores them, in lower case and without dashes.
Switches SwitchesOf(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::SwitchMap map;
  command_line->GetSwitches(map);
  Switches switches;
  for (const auto& [name, value] : map)
    switches[name.ToString()] = value.ToString();
  return switches;
}

Strings ArgumentsOf(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::ArgumentList list;
  command_line->GetArguments(list);
  Strings arguments;
  for (const CefString& argument : list)
    arguments.push_back(argument.ToString());
  return arguments;
}

// Returns the full vector as it would be passed to a process: program first, switches with their
// dashes, a "--" terminator where there is one, and any wrapper.
Strings ArgvOf(CefRefPtr<CefCommandLine> command_line) {
  std::vector<CefString> list;
  command_line->GetArgv(list);
  Strings argv;
  for (const CefString& argument : list)
    argv.push_back(argument.ToString());
  return argv;
}

// The pointers borrow from `argv` and are good only while it lives, so parsing happens before the
// return. The array has no closing null pointer; the count alone gives its length, and it is zero
// for an empty vector.
CefRefPtr<CefCommandLine> FromArgv(const Strings& argv) {
  std::vector<const char*> pointers;
  for (const std::string& argument : argv)
    pointers.push_back(argument.c_str());
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(static_cast<int>(pointers.size()),
                             pointers.data());
  return command_line;
}

CefRefPtr<CefCommandLine> FromString(const std::string& text) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromString(text);
  return command_line;
}

// Compares meaning and not spelling: two vectors that differ in the case of a switch name or in a
// repeated switch can still have the same content.
void ExpectSameContent(CefRefPtr<CefCommandLine> actual,
                       CefRefPtr<CefCommandLine> expected) {
  EXPECT_EQ(actual->GetProgram().ToString(), expected->GetProgram().ToString());
  EXPECT_EQ(SwitchesOf(actual), SwitchesOf(expected));
  EXPECT_EQ(ArgumentsOf(actual), ArgumentsOf(expected));
}

TEST(CommandLineTest, NewCommandLineIsEmptyAndWritable) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  ASSERT_TRUE(command_line);
  EXPECT_TRUE(command_line->HasOneRef());
  EXPECT_TRUE(command_line->IsValid());
  EXPECT_FALSE(command_line->IsReadOnly());
  EXPECT_EQ(command_line->GetProgram().ToString(), "");
  EXPECT_FALSE(command_line->HasSwitches());
  EXPECT_FALSE(command_line->HasArguments());
  EXPECT_EQ(command_line->GetCommandLineString().ToString(), "");
  EXPECT_EQ(command_line->GetSwitchValue("anything").ToString(), "");
}

// `argv` is the input and the last three fields are what parsing must yield. The switches are
// expected without dashes and with lower-case names.
struct ParseCase {
  const char* name;
  Strings argv;
  std::string program;
  Switches switches;
  Strings arguments;
};

// One or two dashes introduce a switch, and the first "=" ends its name, so --a=b=c gives "b=c"
// for a. Names are lowered but values keep their case: --D=Val becomes d with "Val". The first
// "--" is dropped and everything after it is an argument, even a second "--". Without a name, as
// in "-" or "--=v", the text is an argument.
const ParseCase kParseCases[] = {
    {"switches and arguments",
     {"prog", "--a", "--b=1", "x", "-c=two words", "--D=Val", "y"},
     "prog",
     {{"a", ""}, {"b", "1"}, {"c", "two words"}, {"d", "Val"}},
     {"x", "y"}},
    {"terminator ends switches",
     {"/bin/prog", "x", "--", "--y", "-z", "--"},
     "/bin/prog",
     {},
     {"x", "--y", "-z", "--"}},
    {"not switches", {"prog", "-", "--=v"}, "prog", {}, {"-", "--=v"}},
    {"value holding the separator",
     {"prog", "--a=b=c", "--e="},
     "prog",
     {{"a", "b=c"}, {"e", ""}},
     {}},
    {"last value wins", {"prog", "--a=1", "--A=2"}, "prog", {{"a", "2"}}, {}},
    {"UTF-8",
     {"prog",
      "--title=Gr\xC3\xBC\xC3\x9F"
      "e"},
     "prog",
     {{"title",
       "Gr\xC3\xBC\xC3\x9F"
       "e"}},
     {}},
    {"no program", {}, "", {}, {}},
};

TEST(CommandLineTest, InitFromArgvSortsSwitchesFromArguments) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.name);
    CefRefPtr<CefCommandLine> command_line = FromArgv(c.argv);
    EXPECT_EQ(command_line->GetProgram().ToString(), c.program);
    EXPECT_EQ(SwitchesOf(command_line), c.switches);
    EXPECT_EQ(ArgumentsOf(command_line), c.arguments);
    EXPECT_EQ(command_line->HasSwitches(), !c.switches.empty());
    EXPECT_EQ(command_line->HasArguments(), !c.arguments.empty());
    for (const auto& [name, value] : c.switches) {
      // Presence is checked apart from the value, because a switch without a value and a missing
      // switch both read as an empty string.
      EXPECT_TRUE(command_line->HasSwitch(name));
      EXPECT_EQ(command_line->GetSwitchValue(name).ToString(), value);
    }
  }
}

TEST(CommandLineTest, ArgvAndStringFormsParseBackToTheSameContent) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.name);
    CefRefPtr<CefCommandLine> command_line = FromArgv(c.argv);
    // Arguments such as "--y" that came after a terminator would be read as switches here if the
    // rebuilt vector had lost it.
    ExpectSameContent(FromArgv(ArgvOf(command_line)), command_line);
    // The string form has the added duty of quoting, so that "-c=two words" is still one item
    // after the split.
    ExpectSameContent(
        FromString(command_line->GetCommandLineString().ToString()),
        command_line);
  }
}

TEST(CommandLineTest, InitFromStringFollowsWindowsQuoting) {
  // Backslashes are literal unless they run up to a quote; then each pair gives one backslash, and
  // an odd one left over makes the quote literal. So a\\\"b becomes a\"b, while in "a\\" the pair
  // gives one backslash and the quote closes. A doubled quote inside quotes gives one quote, and
  // "" on its own is an empty argument. The same rows hold on every platform.
  const struct {
    const char* text;
    std::string program;
    Switches switches;
    Strings arguments;
  } cases[] = {
      {R"(prog a b)", "prog", {}, {"a", "b"}},
      {R"("C:\Program Files\tessera.exe" --type=renderer)",
       R"(C:\Program Files\tessera.exe)",
       {{"type", "renderer"}},
       {}},
      {R"(C:\app\x.exe "a b" c)", R"(C:\app\x.exe)", {}, {"a b", "c"}},
      {R"(prog --name="v w" "--other=x y")",
       "prog",
       {{"name", "v w"}, {"other", "x y"}},
       {}},
      {R"(prog a\\b c\)", "prog", {}, {R"(a\\b)", R"(c\)"}},
      {R"(prog a\"b a\\\"b)", "prog", {}, {R"(a"b)", R"(a\"b)"}},
      {R"(prog "a\\" b)", "prog", {}, {R"(a\)", "b"}},
      {R"(prog "" x)", "prog", {}, {"", "x"}},
      {R"(prog "a""b" "c"d)", "prog", {}, {R"(a"b)", "cd"}},
      {" \tprog\targ  ", "prog", {}, {"arg"}},
      {"", "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CefRefPtr<CefCommandLine> command_line = FromString(c.text);
    EXPECT_EQ(command_line->GetProgram().ToString(), c.program);
    EXPECT_EQ(SwitchesOf(command_line), c.switches);
    EXPECT_EQ(ArgumentsOf(command_line), c.arguments);
  }
}

TEST(CommandLineTest, CommandLineStringQuotesWhereNeeded) {
  CefRefPtr<CefCommandLine> command_line =
      FromArgv({R"(C:\Program Files\tessera.exe)", "--lang=de", "--title=a b",
                "plain", R"(quo"te)", R"(tail\)", R"(sp ace\)", ""});
  EXPECT_EQ(command_line->GetCommandLineString().ToString(),
            R"("C:\Program Files\tessera.exe" --lang=de "--title=a b" plain )"
            R"("quo\"te" tail\ "sp ace\\" "")");
}

TEST(CommandLineTest, AppendedSwitchesGoBeforeArguments) {
  CefRefPtr<CefCommandLine> command_line = FromArgv({"prog", "x"});
  // Leading dashes are accepted and removed and the name is lowered, so this is stored as foo and
  // written as --foo.
  command_line->AppendSwitch("--Foo");
  command_line->AppendSwitchWithValue("bar", "Some Value");
  // An empty name adds nothing; the expected vector below has no trace of it.
  command_line->AppendSwitch("");
  command_line->AppendArgument("y");
  EXPECT_EQ(ArgvOf(command_line),
            (Strings{"prog", "--foo", "--bar=Some Value", "x", "y"}));
  EXPECT_TRUE(command_line->HasSwitch("FOO"));
  EXPECT_EQ(command_line->GetSwitchValue("Bar").ToString(), "Some Value");
  EXPECT_FALSE(command_line->HasSwitch("x"));
  EXPECT_EQ(ArgumentsOf(command_line), (Strings{"x", "y"}));
}

TEST(CommandLineTest, ArgumentThatLooksLikeASwitchStaysAnArgument) {
  CefRefPtr<CefCommandLine> command_line = FromArgv({"prog", "--a"});
  // Appending does not parse, so text with a leading dash is kept as an argument.
  command_line->AppendArgument("-x");
  command_line->AppendArgument("--");
  command_line->AppendSwitch("b");
  // The first "--" is the terminator that protects "-x"; the last one is the appended argument.
  // The switch b, though appended last, has to land before the terminator to remain a switch.
  EXPECT_EQ(ArgvOf(command_line),
            (Strings{"prog", "--a", "--b", "--", "-x", "--"}));
  EXPECT_EQ(ArgumentsOf(command_line), (Strings{"-x", "--"}));
  ExpectSameContent(FromArgv(ArgvOf(command_line)), command_line);
}

TEST(CommandLineTest, ResetKeepsOnlyTheProgram) {
  CefRefPtr<CefCommandLine> command_line =
      FromArgv({"prog", "--a=1", "x", "--", "-y"});
  command_line->Reset();
  // The terminator goes as well, not just the switches and arguments; one left behind would turn
  // later switches into arguments.
  EXPECT_EQ(ArgvOf(command_line), (Strings{"prog"}));
  EXPECT_FALSE(command_line->HasSwitch("a"));
  EXPECT_FALSE(command_line->HasArguments());
  command_line->SetProgram("other");
  EXPECT_EQ(command_line->GetCommandLineString().ToString(), "other");
}

TEST(CommandLineTest, WrapperGoesInFrontOfTheProgram) {
  CefRefPtr<CefCommandLine> command_line = FromArgv({"prog", "--a", "x"});
  // The wrapper is split at spaces, and the double space produces no empty item. Its first word
  // becomes the program, and the old program moves further back in the vector.
  command_line->PrependWrapper("gdb  --args");
  EXPECT_EQ(command_line->GetProgram().ToString(), "gdb");
  EXPECT_EQ(ArgvOf(command_line),
            (Strings{"gdb", "--args", "prog", "--a", "x"}));
  // The wrapper's --args and the old program appear only in the vector. Counting them as a switch
  // and an argument would change what the wrapped program is seen to receive.
  EXPECT_EQ(SwitchesOf(command_line), (Switches{{"a", ""}}));
  EXPECT_EQ(ArgumentsOf(command_line), (Strings{"x"}));
  // The insertion point must have moved along with the wrapper: b still goes behind --a and ahead
  // of x.
  command_line->AppendSwitch("b");
  EXPECT_EQ(ArgvOf(command_line),
            (Strings{"gdb", "--args", "prog", "--a", "--b", "x"}));
}

// Saves the process-wide argument list before each test and puts it back afterwards, so a
// replacement made by one test can't leak into the next.
class GlobalCommandLineTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = cef_runtime::ProcessArguments(); }
  void TearDown() override {
    cef_runtime::SetProcessArgumentsForTesting(saved_);
  }

 private:
  // A copy by value, independent of later replacements of the list.
  Strings saved_;
};

TEST_F(GlobalCommandLineTest, ReadsTheProcessArguments) {
#if defined(_WIN32)
  // The C runtime's own split of the command line.
  const std::string program = __argv[0];
#else
  const std::string program = program_invocation_name;
#endif
  const Strings& arguments = cef_runtime::ProcessArguments();
  ASSERT_FALSE(arguments.empty());
  EXPECT_EQ(arguments[0], program);
  CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
  EXPECT_EQ(global->GetProgram().ToString(), program);
  // Compares counts and not text, since switch names come back in lower case.
  EXPECT_EQ(ArgvOf(global).size(), arguments.size());
}

TEST_F(GlobalCommandLineTest, ReflectsArgumentsSetForATest) {
  const Strings& before = cef_runtime::ProcessArguments();
  // The copy is taken by value to have something independent to compare with; `before` is only a
  // reference to the list that was handed out.
  const Strings copy_before = before;
  cef_runtime::SetProcessArgumentsForTesting(
      {"/opt/tessera/tessera", "--type=renderer", "--Lang=de", "file"});
  // A list handed out earlier outlives the change.
  EXPECT_EQ(before, copy_before);

  // Fetched after the replacement, so it has to show the new arguments. The name in --Lang=de is
  // lowered here as in any other parse.
  CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
  EXPECT_TRUE(global->IsReadOnly());
  EXPECT_EQ(global->GetProgram().ToString(), "/opt/tessera/tessera");
  EXPECT_EQ(SwitchesOf(global),
            (Switches{{"type", "renderer"}, {"lang", "de"}}));
  EXPECT_EQ(ArgumentsOf(global), (Strings{"file"}));
}

TEST_F(GlobalCommandLineTest, ReadOnlyCommandLineIgnoresEveryChange) {
  cef_runtime::SetProcessArgumentsForTesting({"prog", "--a=1", "x"});
  // One entry for each way of changing a command line that these tests use. A new mutating method
  // needs its own entry to be covered.
  const std::vector<std::function<void(CefCommandLine&)>> changes = {
      [](CefCommandLine& c) {
        const char* argv[] = {"other", "--b"};
        c.InitFromArgv(2, argv);
      },
      [](CefCommandLine& c) { c.InitFromString("other --b"); },
      [](CefCommandLine& c) { c.Reset(); },
      [](CefCommandLine& c) { c.SetProgram("other"); },
      [](CefCommandLine& c) { c.AppendSwitch("b"); },
      [](CefCommandLine& c) { c.AppendSwitchWithValue("a", "2"); },
      [](CefCommandLine& c) { c.AppendArgument("y"); },
      [](CefCommandLine& c) { c.PrependWrapper("gdb --args"); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "change " << i);
    // Fetched anew in each round, and the check below reads the same object the change was tried
    // on.
    CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
    changes[i](*global);
    EXPECT_EQ(ArgvOf(global), (Strings{"prog", "--a=1", "x"}));
  }

  // A copy of a read-only command line is writable, and the last check makes sure that its edits
  // don't reach the global one.
  CefRefPtr<CefCommandLine> copy =
      CefCommandLine::GetGlobalCommandLine()->Copy();
  EXPECT_FALSE(copy->IsReadOnly());
  copy->AppendSwitch("b");
  EXPECT_EQ(ArgvOf(copy), (Strings{"prog", "--a=1", "--b", "x"}));
  EXPECT_FALSE(CefCommandLine::GetGlobalCommandLine()->HasSwitch("b"));
}

}  // namespace
