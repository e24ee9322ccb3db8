// The lockdown profile built into the executable.

#ifndef TESSERA_APP_LOCKDOWN_PROFILE_H_
#define TESSERA_APP_LOCKDOWN_PROFILE_H_

// Defined once per executable, from the build's lockdown settings. The
// strict profile refuses file choosers, printing, drops, drags out, the
// desktop's clipboards, permissions and fullscreen, and keeps the main frame
// on the application's origins; the default leaves those to the runtime.
extern const bool kStrictLockdown;

// The origins besides the start address's that the strict profile lets the
// main frame show, separated by spaces.
extern const char kAllowedOrigins[];

#endif  // TESSERA_APP_LOCKDOWN_PROFILE_H_
