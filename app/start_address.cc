/*
 * Fixes the start address at compile time from a build macro.
 */
#include "app/start_address.h"

const char kDefaultStartAddress[] = TESSERA_START_URL;
