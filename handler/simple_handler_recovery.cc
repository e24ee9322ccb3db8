// The handler's recovery role: a page whose process died comes back by
// itself, since a kiosk's user has no reload key and no address bar.

#include "handler/simple_handler.h"
#include "handler/stopped_page.h"
#include "include/base/cef_logging.h"

void SimpleHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                              TerminationStatus status,
                                              int error_code,
                                              const CefString& error_string) {
  CefRefPtr<CefFrame> main_frame = browser->GetMainFrame();
  if (!main_frame)
    return;
  // A load POSTed or redirected to its address comes back as a plain load
  // of that address: sending a form again is not the shell's to decide.
  std::string address = main_frame->GetURL().ToString();
  if (address.empty())
    address = start_address_;
  if (reload_budget_.Take(browser->GetIdentifier(),
                          ReloadBudget::Clock::now())) {
    main_frame->LoadURL(address);
    return;
  }
  LOG(WARNING) << "browser " << browser->GetIdentifier()
               << ": the page keeps stopping; not reloaded again";
  // The runtime's own style shows its own page for a dead one.
  if (!is_alloy_style_)
    return;
  main_frame->LoadURL(
      BuildDataUri(BuildStoppedPage(address, status), "text/html"));
}
