// What an executable is built with: its start address and lockdown profile.

#include "app/lockdown_profile.h"
#include "app/start_address.h"

const char kDefaultStartAddress[] = TESSERA_START_URL;
const bool kStrictLockdown = TESSERA_STRICT;
const char kAllowedOrigins[] = TESSERA_ALLOWED_ORIGINS;
