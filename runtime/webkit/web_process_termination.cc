/*
 * Reports the end of a browser's web process to that browser. ConnectWebProcessSignals hooks the
 * browser's web view. When WebKit emits the signal, the handler turns the reason into a status and
 * a text, logs the text and passes both on.
 */
#include "runtime/webkit/web_process_termination.h"

#include "include/base/cef_logging.h"
#include "runtime/webkit/browser_impl.h"

namespace wk {

namespace {

void OnWebProcessTerminated(WebKitWebView* web_view,
                            WebKitWebProcessTerminationReason reason,
                            gpointer data) {
  auto* browser = static_cast<BrowserImpl*>(data);
  // Held until the handler returns: the report may lead to the browser's release while it is still
  // running.
  CefRefPtr<BrowserImpl> keep(browser);
  const WebProcessTermination termination =
      WebProcessTerminationFromReason(reason);
  LOG(ERROR) << "browser " << browser->GetIdentifier() << ": "
             << termination.text;
  // WebKit knows no exit status: a kill and a crash look alike to it.
  browser->OnRenderProcessTerminated(termination.status, /*error_code=*/0,
                                     termination.text);
}

}  // namespace

WebProcessTermination WebProcessTerminationFromReason(
    WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return {TS_PROCESS_CRASHED, "the web process crashed or was killed"};
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return {TS_PROCESS_OOM, "the web process exceeded its memory limit"};
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return {TS_PROCESS_WAS_KILLED, "the web process was terminated"};
  }
  // Reached for a reason the switch does not name. Without a default label, the compiler can warn
  // about an enumerator left out above.
  return {TS_ABNORMAL_TERMINATION, "the web process ended abnormally"};
}

void ConnectWebProcessSignals(BrowserImpl* browser) {
  g_signal_connect(browser->web_view(), "web-process-terminated",
                   G_CALLBACK(OnWebProcessTerminated), browser);
}

}  // namespace wk
