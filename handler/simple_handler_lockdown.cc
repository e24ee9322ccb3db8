// The strict lockdown's navigation and fullscreen rules. In the default
// profile both leave everything to the runtime.

#include "handler/error_page.h"
#include "handler/simple_handler.h"
#include "include/cef_task.h"

namespace {

// The runtime's own name for a load its client blocked.
constexpr char kBlockedByClientText[] = "net::ERR_BLOCKED_BY_CLIENT";

// Loads an address into a frame once the runtime's navigation decision,
// which must not be re-entered, is over.
class LoadTask : public CefTask {
 public:
  LoadTask(CefRefPtr<CefFrame> frame, std::string url)
      : frame_(std::move(frame)), url_(std::move(url)) {}

  void Execute() override {
    if (frame_->IsValid())
      frame_->LoadURL(url_);
  }

 private:
  const CefRefPtr<CefFrame> frame_;
  const std::string url_;
  IMPLEMENT_REFCOUNTING(LoadTask);
};

}  // namespace

bool SimpleHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> request,
                                   bool user_gesture,
                                   bool is_redirect) {
  if (!navigation_policy_)
    return false;
  const std::string url = request->GetURL().ToString();
  const unsigned transition = request->GetTransitionType();
  const bool loaded_by_shell = (transition & TT_SOURCE_MASK) == TT_EXPLICIT &&
                               !(transition & TT_FORWARD_BACK_FLAG);
  switch (navigation_policy_->Judge(url, frame->IsMain(), loaded_by_shell)) {
    case NavigationPolicy::Verdict::kAllow:
      return false;
    case NavigationPolicy::Verdict::kRefuseScheme:
      // The page stays as it is: nothing is handed to the desktop.
      return true;
    case NavigationPolicy::Verdict::kRefuseOrigin:
      // The user learns why the link led nowhere, in the shell's own error
      // page; a Chrome-style browser keeps its page, as for load errors.
      if (is_alloy_style_) {
        const std::string page =
            BuildErrorPage(url, kBlockedByClientText, ERR_BLOCKED_BY_CLIENT);
        CefPostTask(TID_UI,
                    new LoadTask(frame, BuildDataUri(page, "text/html")));
      }
      return true;
  }
  return true;
}

void SimpleHandler::OnFullscreenModeChange(CefRefPtr<CefBrowser> browser,
                                           bool fullscreen) {
  // Refused rather than allowed and undone later: the window stays the one
  // maximised window the shell manages, and a page never gets to hide the
  // window's frame or learn that it may.
  if (lockdown_handler_ && fullscreen)
    browser->GetHost()->ExitFullscreen(/*will_cause_resize=*/false);
}
