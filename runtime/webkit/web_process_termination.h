// A browser's web process that ended while the browser was open, reported as
// the runtime reports a render process's end.

#ifndef TESSERA_RUNTIME_WEBKIT_WEB_PROCESS_TERMINATION_H_
#define TESSERA_RUNTIME_WEBKIT_WEB_PROCESS_TERMINATION_H_

#include <webkit/webkit.h>

#include "include/internal/cef_types.h"

namespace wk {

class BrowserImpl;

struct WebProcessTermination {
  cef_termination_status_t status;
  // Names the reason, for the log and the client.
  const char* text;
};

WebProcessTermination WebProcessTerminationFromReason(
    WebKitWebProcessTerminationReason reason);

// Connected with `browser` as the data, so that the browser's Detach
// disconnects it.
void ConnectWebProcessSignals(BrowserImpl* browser);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_WEB_PROCESS_TERMINATION_H_
