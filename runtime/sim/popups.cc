#include "runtime/sim/popups.h"

#include "runtime/core/popups.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/frame_impl.h"

namespace sim {

void RequestPopup(FrameImpl* frame, const PopupRequest& popup) {
  CefRefPtr<FrameImpl> keep_frame(frame);
  CefRefPtr<BrowserImpl> browser(frame->browser());
  if (!frame->IsValid())
    return;
  // A simulated page has nothing to open before the popup is hosted.
  if (auto target = core::AskForPopup(
          browser.get(), frame, frame->AsInitiator(), popup.target_url,
          popup.target_frame_name, popup.disposition, popup.user_gesture)) {
    core::HostPopup(browser.get(), *target, /*popup_page=*/nullptr);
  }
}

void ShowDevTools(BrowserImpl* browser) {
  if (auto target = core::AskForDevTools(browser))
    core::HostPopup(browser, *target, /*popup_page=*/nullptr);
}

}  // namespace sim
