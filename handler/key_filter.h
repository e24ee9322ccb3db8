// The keys that never reach the page.

#ifndef TESSERA_HANDLER_KEY_FILTER_H_
#define TESSERA_HANDLER_KEY_FILTER_H_

#include "include/internal/cef_types.h"

// True for the key-down (raw or not) of a blocked key or key combination:
// F1, F7, F12, Print Screen, Insert's native code, every key with Control,
// Shift+S and Command+Shift+3/4. Key-up and character events always pass.
bool IsBlockedKeyEvent(const CefKeyEvent& event);

#endif  // TESSERA_HANDLER_KEY_FILTER_H_
