#include "runtime/webkit/header_echo.h"

#include <optional>
#include <string>
#include <utility>

#include "include/cef_request_handler.h"
#include "runtime/core/callback_impl.h"
#include "runtime/webkit/extension_channel.h"
#include "runtime/webkit/header_values.h"
#include "runtime/webkit/io_thread.h"
#include "runtime/webkit/ui_thread.h"

namespace wk {

namespace {

// The set the client chose, or nothing when it cancelled the probe and the
// set stays as it was.
using ProbeResult = std::optional<HeaderEntries>;

// IO thread.
CefRefPtr<CefResourceRequestHandler> ResourceRequestHandler(
    CefRefPtr<BrowserImpl> browser,
    CefRefPtr<FrameImpl> frame,
    CefRefPtr<cef_runtime::RequestImpl> request,
    bool is_navigation) {
  CefRefPtr<CefClient> client = browser->client();
  CefRefPtr<CefRequestHandler> request_handler =
      client ? client->GetRequestHandler() : nullptr;
  if (!request_handler)
    return nullptr;
  bool disable_default_handling = false;
  return request_handler->GetResourceRequestHandler(
      browser, frame, request, is_navigation, /*is_download=*/false,
      CefString(), disable_default_handling);
}

// UI thread: the probe's answer reaches the web processes, then `done`.
void Deliver(ProbeResult result, const std::function<void()>& done) {
  if (result)
    ExtensionChannel::Get().SetRequestHeaders(*result);
  if (done)
    done();
}

// IO thread. Asks what the client adds to a request of the page, and hands
// the answer to the UI thread; the client may answer later (RV_CONTINUE_ASYNC).
void Probe(CefRefPtr<BrowserImpl> browser,
           CefRefPtr<FrameImpl> frame,
           const CefString& page_url,
           std::function<void()> done) {
  CefRefPtr<cef_runtime::RequestImpl> probe = new cef_runtime::RequestImpl();
  probe->SetURL(page_url);
  auto finish = [probe, done = std::move(done)](bool proceed) {
    ProbeResult result;
    if (proceed) {
      HeaderMap headers;
      probe->GetHeaderMap(headers);
      result = HeaderEntriesFromMap(headers);
    }
    PostUiTask([result = std::move(result), done] { Deliver(result, done); });
  };
  CefRefPtr<CefResourceRequestHandler> handler =
      ResourceRequestHandler(browser, frame, probe, /*is_navigation=*/false);
  if (!handler) {
    finish(true);
    return;
  }
  CefRefPtr<CefCallback> callback = new core::CallbackImpl(finish);
  switch (
      handler->OnBeforeResourceLoad(browser, frame, probe, callback.get())) {
    case RV_CONTINUE:
      callback->Continue();
      break;
    case RV_CANCEL:
      callback->Cancel();
      break;
    case RV_CONTINUE_ASYNC:
      break;
  }
}

}  // namespace

void ReportResponse(CefRefPtr<BrowserImpl> browser,
                    CefRefPtr<FrameImpl> frame,
                    CefRefPtr<cef_runtime::RequestImpl> request,
                    CefRefPtr<cef_runtime::ResponseImpl> response,
                    bool is_navigation,
                    std::function<void()> done) {
  // The page whose requests follow: the new document for a main-frame
  // navigation, else the page on show.
  CefRefPtr<FrameImpl> main_frame =
      browser->main_frame() ? browser->main_frame() : frame.get();
  const CefString page_url = is_navigation && frame->IsMain()
                                 ? response->GetURL()
                                 : main_frame->GetURL();
  IoThread::Get().Post([browser, frame, request, response, is_navigation,
                        main_frame, page_url,
                        done = std::move(done)]() mutable {
    if (CefRefPtr<CefResourceRequestHandler> handler =
            ResourceRequestHandler(browser, frame, request, is_navigation)) {
      // A restart is not offered: the response has been received already.
      handler->OnResourceResponse(browser, frame, request, response);
    }
    Probe(browser, main_frame, page_url, std::move(done));
  });
}

void RefreshRequestHeaders(CefRefPtr<BrowserImpl> browser,
                           std::function<void()> done) {
  CefRefPtr<FrameImpl> main_frame = browser->main_frame();
  if (!main_frame) {
    if (done)
      done();
    return;
  }
  const CefString page_url = main_frame->GetURL();
  IoThread::Get().Post(
      [browser, main_frame, page_url, done = std::move(done)]() mutable {
        Probe(browser, main_frame, page_url, std::move(done));
      });
}

}  // namespace wk
