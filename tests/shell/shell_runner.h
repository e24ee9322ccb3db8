// Runs the whole shell in this process, on the sim engine, as if the
// executable had been started with the given arguments.

#ifndef TESSERA_TESTS_SHELL_SHELL_RUNNER_H_
#define TESSERA_TESTS_SHELL_SHELL_RUNNER_H_

#include <string>
#include <vector>

// Calls the executable's entry with `arguments` (program first) as the
// process command line and returns its exit code. Queue the simulated user's
// steps with sim::Engine::WhenIdle before calling it.
int RunShell(std::vector<std::string> arguments = {"tessera"});

#endif  // TESSERA_TESTS_SHELL_SHELL_RUNNER_H_
