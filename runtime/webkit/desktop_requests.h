// What a page asks of the desktop, from the web view's signals to the
// runtime core: file choosers, printing, permissions and fullscreen. What
// the client leaves alone keeps WebKit's own handling.

#ifndef TESSERA_RUNTIME_WEBKIT_DESKTOP_REQUESTS_H_
#define TESSERA_RUNTIME_WEBKIT_DESKTOP_REQUESTS_H_

namespace wk {

class BrowserImpl;

// Connected with `browser` as the data, so that the browser's Detach
// disconnects them.
void ConnectDesktopSignals(BrowserImpl* browser);

// Ends the page's fullscreen, as the page itself would.
void LeaveFullscreen(BrowserImpl* browser);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_DESKTOP_REQUESTS_H_
