// What the simulated page asks of the desktop, put to the runtime core, and
// the runtime's own answers where the client leaves a request alone; and
// the drags across the browser's edge. Each end is recorded in the
// browser's `desktop` record. UI thread only.

#ifndef TESSERA_RUNTIME_SIM_DESKTOP_REQUESTS_H_
#define TESSERA_RUNTIME_SIM_DESKTOP_REQUESTS_H_

#include <cstdint>
#include <string>

#include "cef_sim_script.h"

namespace sim {

class BrowserImpl;

void OpenFileChooser(BrowserImpl* browser, cef_file_dialog_mode_t mode);
void Print(BrowserImpl* browser);
void DropOn(BrowserImpl* browser, const Drop& drop);
// The page's drag of `drag`, dropped on another program's window.
void DragOutOf(BrowserImpl* browser, const Drop& drag);
void RequestMediaAccess(BrowserImpl* browser, uint32_t devices);
void RequestPermission(BrowserImpl* browser, uint32_t permissions);
void RequestFullscreen(BrowserImpl* browser, bool fullscreen);
// The browser's window leaves the page's fullscreen.
void LeaveFullscreen(BrowserImpl* browser);

// Adds `end` to the browser's `desktop` record and to the event log.
void RecordDesktopEnd(BrowserImpl* browser, const std::string& end);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_DESKTOP_REQUESTS_H_
