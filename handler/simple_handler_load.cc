// The handler's load role: focus after every load, and a generated error
// page in place of a failed one.

#include "handler/error_page.h"
#include "handler/simple_handler.h"
#include "include/cef_parser.h"

void SimpleHandler::OnLoadEnd(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              int httpStatusCode) {
  // A page may have moved the focus away while loading; the user must be
  // able to type into the browser whatever loaded.
  browser->GetHost()->SetFocus(true);
}

void SimpleHandler::OnLoadError(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                ErrorCode errorCode,
                                const CefString& errorText,
                                const CefString& failedUrl) {
  if (!is_alloy_style_)
    return;
  // A load the user or the page cancelled keeps what the frame shows.
  if (errorCode == ERR_ABORTED)
    return;
  // Built in memory and loaded as a data: address: no file, no server.
  const std::string page =
      BuildErrorPage(failedUrl.ToString(), errorText.ToString(), errorCode);
  frame->LoadURL(BuildDataUri(page, "text/html"));
}

// static
std::string SimpleHandler::BuildDataUri(const std::string& data,
                                        const std::string& mime_type) {
  return "data:" + mime_type + ";base64," +
         CefURIEncode(CefBase64Encode(data.data(), data.size()), false)
             .ToString();
}
