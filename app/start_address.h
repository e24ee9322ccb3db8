// The start address built into the executable.

#ifndef TESSERA_APP_START_ADDRESS_H_
#define TESSERA_APP_START_ADDRESS_H_

// Defined once per executable, from the build's start-address setting.
extern const char kDefaultStartAddress[];

#endif  // TESSERA_APP_START_ADDRESS_H_
