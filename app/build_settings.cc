// What an executable is built with: its start address, lockdown profile and
// proxy.

#include "app/lockdown_profile.h"
#include "app/proxy_server.h"
#include "app/start_address.h"

const char kDefaultStartAddress[] = TESSERA_START_URL;
const bool kStrictLockdown = TESSERA_STRICT;
const char kAllowedOrigins[] = TESSERA_ALLOWED_ORIGINS;
const char kProxyServer[] = TESSERA_PROXY;
