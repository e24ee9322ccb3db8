// The shell's settings as this executable was built.

#ifndef TESSERA_APP_BUILT_IN_SETTINGS_H_
#define TESSERA_APP_BUILT_IN_SETTINGS_H_

#include "handler/shell_settings.h"

// The start address and lockdown profile the executable was built with: the
// only settings the running shell takes.
ShellSettings BuiltInShellSettings();

#endif  // TESSERA_APP_BUILT_IN_SETTINGS_H_
