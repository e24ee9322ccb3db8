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
#include "runtime/webkit/frame_impl.h"

namespace wk {

class BrowserImpl;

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
