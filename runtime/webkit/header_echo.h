// The client's resource-request handler, driven from what WebKit shows the
// UI process.
//
// WebKit lets only the web process change a request, and asks nothing of
// the UI process before a request goes out. So the handler is asked ahead:
// each response the UI process sees goes to OnResourceResponse on the IO
// thread, after which OnBeforeResourceLoad is asked, with a probe request of
// the page's address and no headers, which entries it adds. Those entries
// become the set the web-process extension adds to every request.

#ifndef TESSERA_RUNTIME_WEBKIT_HEADER_ECHO_H_
#define TESSERA_RUNTIME_WEBKIT_HEADER_ECHO_H_

#include <functional>

#include "runtime/common/request_impl.h"
#include "runtime/common/response_impl.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/frame_impl.h"

namespace wk {

// UI thread. `done`, if any, runs on the UI thread once the new set is on
// its way to every web process.
void ReportResponse(CefRefPtr<BrowserImpl> browser,
                    CefRefPtr<FrameImpl> frame,
                    CefRefPtr<cef_runtime::RequestImpl> request,
                    CefRefPtr<cef_runtime::ResponseImpl> response,
                    bool is_navigation,
                    std::function<void()> done);

// Asks for the set without a response, as before a browser's first load.
void RefreshRequestHeaders(CefRefPtr<BrowserImpl> browser,
                           std::function<void()> done);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_HEADER_ECHO_H_
