/*
 * Gathers the build's start address and lockdown constants into one ShellSettings value.
 */
#include "app/built_in_settings.h"

#include "app/lockdown_profile.h"
#include "app/start_address.h"

ShellSettings BuiltInShellSettings() {
  return {.start_address = kDefaultStartAddress,
          .strict_lockdown = kStrictLockdown,
          .allowed_origins = kAllowedOrigins};
}
