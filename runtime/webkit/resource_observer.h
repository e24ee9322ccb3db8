// What WebKit shows the UI process of a page's loads: document responses
// through the response policy decision, which holds the document until the
// client has seen the response, and every other resource's response once it
// is in. Both go to the client's resource-request handler (header_echo.h),
// and so does every resource's end. Sub-frame documents end or fail here too,
// as WebKit reports no other load of a sub-frame. Downloads are refused.

#ifndef TESSERA_RUNTIME_WEBKIT_RESOURCE_OBSERVER_H_
#define TESSERA_RUNTIME_WEBKIT_RESOURCE_OBSERVER_H_

namespace wk {

class BrowserImpl;

// Connected with `browser` as the data, so that the browser's Detach
// disconnects them.
void ConnectResourceSignals(BrowserImpl* browser);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_RESOURCE_OBSERVER_H_
