#include "runtime/webkit/header_echo.h"

#include <optional>
#include <string>
#include <utility>

#include "runtime/common/request_impl.h"
#include "runtime/webkit/extension_channel.h"
#include "runtime/webkit/header_values.h"
#include "runtime/webkit/io_thread.h"
#include "runtime/webkit/ui_thread.h"

namespace wk {

namespace {

// The set the client chose, or nothing when it cancelled the probe and the
// set stays as it was.
using ProbeResult = std::optional<HeaderEntries>;
using ProbeDone = std::function<void(bool proceed)>;

// UI thread: the probe's answer reaches the web processes, then `done`.
void Deliver(const ProbeResult& result, const ProbeDone& done) {
  if (result)
    ExtensionChannel::Get().SetRequestHeaders(*result);
  if (done)
    done(result.has_value());
}

// IO thread. Asks what the client adds to a request of the page, and hands
// the answer to the UI thread; the client may answer later (RV_CONTINUE_ASYNC).
void Probe(CefRefPtr<BrowserImpl> browser,
           CefRefPtr<FrameImpl> frame,
           const CefString& page_url,
           ProbeDone done) {
  CefRefPtr<cef_runtime::RequestImpl> probe = new cef_runtime::RequestImpl();
  probe->SetURL(page_url);
  core::ResourceLoad load(browser->client(), browser, frame, probe,
                          /*is_navigation=*/false, std::string());
  load.BeforeLoad([probe, done = std::move(done)](bool proceed) {
    ProbeResult result;
    if (proceed) {
      HeaderMap headers;
      probe->GetHeaderMap(headers);
      result = HeaderEntriesFromMap(headers);
    }
    PostUiTask([result = std::move(result), done] { Deliver(result, done); });
  });
}

}  // namespace

void ReportResponse(CefRefPtr<BrowserImpl> browser,
                    CefRefPtr<FrameImpl> frame,
                    std::shared_ptr<core::ResourceLoad> load,
                    CefRefPtr<cef_runtime::ResponseImpl> response,
                    bool is_navigation,
                    ProbeDone done) {
  // The page whose requests follow: the new document for a main-frame
  // navigation, else the page on show.
  CefRefPtr<FrameImpl> main_frame =
      browser->main_frame() ? browser->main_frame() : frame.get();
  const CefString page_url = is_navigation && frame->IsMain()
                                 ? response->GetURL()
                                 : main_frame->GetURL();
  IoThread::Get().Post([browser, load = std::move(load), response, main_frame,
                        page_url, done = std::move(done)]() mutable {
    // A restart is not offered: the response has been received already.
    load->Response(response, /*restartable=*/false);
    Probe(browser, main_frame, page_url, std::move(done));
  });
}

void ReportComplete(std::shared_ptr<core::ResourceLoad> load,
                    CefRefPtr<cef_runtime::ResponseImpl> response,
                    cef_errorcode_t error,
                    int64_t received_content_length) {
  IoThread::Get().Post(
      [load = std::move(load), response, error, received_content_length] {
        load->Complete(response, error, received_content_length);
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
        Probe(browser, main_frame, page_url, [done](bool) {
          if (done)
            done();
        });
      });
}

}  // namespace wk
