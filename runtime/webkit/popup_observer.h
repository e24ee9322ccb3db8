// A page's requests for a new window, from the web view's "create" signal to
// the client's OnBeforePopup.

#ifndef TESSERA_RUNTIME_WEBKIT_POPUP_OBSERVER_H_
#define TESSERA_RUNTIME_WEBKIT_POPUP_OBSERVER_H_

namespace wk {

class BrowserImpl;

// Connected with `browser` as the data, so that the browser's Detach
// disconnects them.
void ConnectPopupSignals(BrowserImpl* browser);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_POPUP_OBSERVER_H_
