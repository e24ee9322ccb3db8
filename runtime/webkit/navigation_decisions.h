// WebKit's navigation decisions put to the runtime's gate
// (core/navigation.h), before the request leaves wherever WebKit lets the
// engine tell which frame navigates.
//
// WebKit's navigation action names no frame. The engine knows it for the
// loads it started itself (the client's, a popup loaded in place), and for
// redirect hops, reloads and history, whose request already carries its
// fetch destination. For a link, script or form of the page, a page
// without sub-frames can only be navigating its main frame; in a page with
// sub-frames WebKit cannot say, so the navigation goes out and the gate is
// asked when its document's response names the frame, before anything of
// it is shown.

#ifndef TESSERA_RUNTIME_WEBKIT_NAVIGATION_DECISIONS_H_
#define TESSERA_RUNTIME_WEBKIT_NAVIGATION_DECISIONS_H_

#include <string>

#include <webkit/webkit.h>

#include "include/cef_request.h"
#include "runtime/core/navigation.h"
#include "runtime/webkit/frame_impl.h"

namespace wk {

class BrowserImpl;

// Starts the engine's own load of the main frame (the client's, or a popup
// the client loads in place) once the gate has let it through: decided as
// it starts, before WebKit has anything to send, since WebKit runs some
// addresses (javascript:, about:blank) without a navigation decision. A
// popup waits for the page to say whether the frame that asked is
// sandboxed.
void StartOwnLoad(BrowserImpl* browser, core::NavigationFacts navigation);

// Takes a navigation action's decision, at once or once the frame is
// known.
void DecideNavigation(BrowserImpl* browser,
                      WebKitNavigationPolicyDecision* decision);

// A document's response arrived. False when its navigation, not decided
// before its request, is refused now.
bool AllowAtResponse(BrowserImpl* browser,
                     CefRefPtr<FrameImpl> frame,
                     WebKitURIRequest* request);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_NAVIGATION_DECISIONS_H_
