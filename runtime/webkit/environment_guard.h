// What of the process environment reaches GTK, WebKit and the libraries
// under them. Their variables open what no switch of the shell can: a remote
// inspector, GTK's inspector, a web process without its sandbox, modules and
// drivers from other folders, a proxy that serves a start page of its own,
// TLS secrets written to a file. The engine judges every variable before any
// of them starts and before it starts a process of its own, which inherits
// only what is left.

#ifndef TESSERA_RUNTIME_WEBKIT_ENVIRONMENT_GUARD_H_
#define TESSERA_RUNTIME_WEBKIT_ENVIRONMENT_GUARD_H_

#include <string>
#include <string_view>

namespace wk {

enum class EnvironmentVerdict {
  kKeep,
  // Removed before anything reads it: then it acts neither here nor in the
  // processes WebKit starts.
  kClear,
  // Acted on before the engine could look (the program loader read it as the
  // process started): the start fails.
  kRefuse,
};

struct VariableJudgement {
  EnvironmentVerdict verdict = EnvironmentVerdict::kKeep;
  // What the variable would do, for the record; empty when it is kept.
  std::string_view effect;
};

VariableJudgement JudgeVariable(std::string_view name, std::string_view value);

// Judges this process's environment. When a variable is refused, changes
// nothing and returns the text of the ERROR record that ends the start;
// otherwise clears what it must, each with a WARNING record naming it, and
// returns an empty text. Only while no other thread runs: the environment is
// not safe to change under another thread.
std::string GuardEnvironment();

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_ENVIRONMENT_GUARD_H_
