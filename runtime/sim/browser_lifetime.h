// The runtime's steps in a browser's life: the creation callbacks and the
// close protocol. UI thread only.
//
// Closing: the first close request starts the close and posts a task that
// asks the life span handler's DoClose. When DoClose returns false, the
// runtime closes the browser's top-level window itself (for a Views window
// through the delegate's CanClose), which destroys the browser: the
// browser view delegate's OnBrowserDestroyed, then OnBeforeClose.

#ifndef TESSERA_RUNTIME_SIM_BROWSER_LIFETIME_H_
#define TESSERA_RUNTIME_SIM_BROWSER_LIFETIME_H_

namespace sim {

class BrowserImpl;

// A browser just made: OnAfterCreated, OnBrowserCreated for a view, focus
// for a view that has it, then the first load.
void StartBrowser(BrowserImpl* browser);

// Starts the close of an open browser; does nothing while it is closing.
void StartBrowserClose(BrowserImpl* browser);
// TryCloseBrowser: starts the close and returns false; false while DoClose
// is pending; true once the window may close.
bool TryCloseBrowserNow(BrowserImpl* browser);
// The browser's window is going away with it.
void DestroyBrowser(BrowserImpl* browser);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_BROWSER_LIFETIME_H_
