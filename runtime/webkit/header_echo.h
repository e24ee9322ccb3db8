// The client's resource-request handler, driven from what WebKit shows the
// UI process.
//
// WebKit lets only the web process change a request, and asks nothing of
// the UI process before a request goes out. So each resource the UI process
// sees takes the runtime's way (runtime/core/resource_load.h) but for
// OnBeforeResourceLoad, which is asked ahead: after each response has gone
// to OnResourceResponse on the IO thread, OnBeforeResourceLoad is asked,
// with a probe request of the page's address and no headers, which entries
// it adds. Those entries become the set the web-process extension adds to
// every request. A client that cancels the probe of a document's response
// refuses that document.

#ifndef TESSERA_RUNTIME_WEBKIT_HEADER_ECHO_H_
#define TESSERA_RUNTIME_WEBKIT_HEADER_ECHO_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/common/response_impl.h"
#include "runtime/core/resource_load.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/frame_impl.h"

namespace wk {

// UI thread. `done`, if any, runs on the UI thread once the new set is on
// its way to every web process; false when the client cancelled the probe.
void ReportResponse(CefRefPtr<BrowserImpl> browser,
                    CefRefPtr<FrameImpl> frame,
                    std::shared_ptr<core::ResourceLoad> load,
                    CefRefPtr<cef_runtime::ResponseImpl> response,
                    bool is_navigation,
                    std::function<void(bool proceed)> done);

// UI thread. The resource's load ended: `error` is ERR_NONE when all of it
// came.
void ReportComplete(std::shared_ptr<core::ResourceLoad> load,
                    CefRefPtr<cef_runtime::ResponseImpl> response,
                    cef_errorcode_t error,
                    int64_t received_content_length);

// Asks for the set without a response, as before a browser's first load.
void RefreshRequestHeaders(CefRefPtr<BrowserImpl> browser,
                           std::function<void()> done);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_HEADER_ECHO_H_
