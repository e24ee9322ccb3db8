// setenv and unsetenv where the C runtime has only _putenv_s (Windows). The
// engine reads the same C runtime's environment, so tests set its knobs here.

#ifndef TESSERA_TESTS_SIM_ENVIRONMENT_H_
#define TESSERA_TESTS_SIM_ENVIRONMENT_H_

#include <cstdlib>

#if defined(_WIN32)
inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name))
    return 0;
  return _putenv_s(name, value);
}

// An empty value removes the variable.
inline int unsetenv(const char* name) {
  return _putenv_s(name, "");
}
#endif  // defined(_WIN32)

#endif  // TESSERA_TESTS_SIM_ENVIRONMENT_H_
