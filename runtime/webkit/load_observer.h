// A browser's main-frame loads and title, from the web view's signals to
// the runtime's load reports (core/navigation.h).

#ifndef TESSERA_RUNTIME_WEBKIT_LOAD_OBSERVER_H_
#define TESSERA_RUNTIME_WEBKIT_LOAD_OBSERVER_H_

namespace wk {

class BrowserImpl;

// Connected with `browser` as the data, so that the browser's Detach
// disconnects them.
void ConnectLoadSignals(BrowserImpl* browser);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_LOAD_OBSERVER_H_
