/*
 * Plays the page's and the user's requests that reach the desktop: file choosers, printing, drags,
 * permissions and fullscreen. Each request goes to the runtime core first. The answer functions
 * may run later, so they own a reference to the browser; when an offer is not taken, a runtime
 * dialog or prompt stands in for the client. Outcomes end in RecordDesktopEnd, which makes them
 * visible in both the browser's record and the event log.
 */
#include "runtime/sim/desktop_requests.h"

#include <string>
#include <utility>

#include "runtime/core/desktop_channels.h"
#include "runtime/core/page_requests.h"
#include "runtime/core/window.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/navigator.h"
#include "runtime/sim/web.h"

namespace sim {

namespace {

// The origin a request comes from: the main frame's.
std::string RequestingOrigin(BrowserImpl* browser) {
  // Without a main frame the origin is worked out from an empty URL.
  FrameImpl* main = browser->main_frame();
  return OriginOf(main ? main->GetURL().ToString() : std::string());
}

std::string PermissionResultText(cef_permission_request_result_t result) {
  switch (result) {
    case CEF_PERMISSION_RESULT_ACCEPT:
      return "accepted";
    case CEF_PERMISSION_RESULT_DENY:
      return "denied";
    case CEF_PERMISSION_RESULT_DISMISS:
      return "dismissed";
    case CEF_PERMISSION_RESULT_IGNORE:
      return "ignored";
  }
  return "unknown";
}

// A browser in a view changes the window around that view, and nothing happens while the view has
// no window. Only a browser without a view uses its native window's flag.
void ShowFullscreen(BrowserImpl* browser, bool fullscreen) {
  if (core::BrowserView* view = browser->view()) {
    if (core::Window* window = view->window())
      window->SetFullscreen(fullscreen);
  } else if (browser->native_window()) {
    browser->native_window()->fullscreen = fullscreen;
  }
}

// The flags follow from which fields are filled and do not exclude each other: a drop with both a
// link and text is marked as link and fragment.
core::DragContents ContentsOf(const Drop& drag) {
  core::DragContents contents;
  contents.is_link = !drag.link_url.empty();
  contents.is_fragment = !drag.text.empty();
  contents.is_file = !drag.file_paths.empty();
  contents.link_url = drag.link_url;
  contents.text = drag.text;
  contents.file_paths = drag.file_paths;
  return contents;
}

// What the simulated drags allow, whichever way they cross.
constexpr cef_drag_operations_mask_t kDragOperations =
    static_cast<cef_drag_operations_mask_t>(DRAG_OPERATION_COPY |
                                            DRAG_OPERATION_LINK);

}  // namespace

void RecordDesktopEnd(BrowserImpl* browser, const std::string& end) {
  browser->record().desktop.push_back(end);
  EventLog::Get().Add("browser " + std::to_string(browser->id()) + " " + end);
}

void OpenFileChooser(BrowserImpl* browser, cef_file_dialog_mode_t mode) {
  CefRefPtr<BrowserImpl> keep(browser);
  core::FileChooserRequest request;
  request.mode = mode;
  // No value means cancelled, while an empty list is still a choice and is recorded as "file
  // chooser: chose" with no path after it.
  auto answer = [keep](std::optional<std::vector<std::string>> paths) {
    if (!paths) {
      RecordDesktopEnd(keep.get(), "file chooser: cancelled");
      return;
    }
    std::string chosen = "file chooser: chose";
    for (const std::string& path : *paths)
      chosen += " " + path;
    RecordDesktopEnd(keep.get(), chosen);
  };
  // A false result means the client did not take the request. `answer` has been moved from by
  // then, so the fallback must not call it.
  if (!core::OfferFileChooser(*browser, request, std::move(answer)))
    browser->ShowRuntimeDialog("file chooser");
}

void Print(BrowserImpl* browser) {
  CefRefPtr<BrowserImpl> keep(browser);
  auto answer = [keep](bool print) {
    RecordDesktopEnd(keep.get(), print ? "print: printed" : "print: cancelled");
  };
  if (!core::OfferPrint(*browser, std::move(answer)))
    browser->ShowRuntimeDialog("print");
}

void DropOn(BrowserImpl* browser, const Drop& drop) {
  // The client is asked before anything is loaded or recorded as dropped, so a refusal ends the
  // drop here.
  if (core::RefuseDrag(*browser, ContentsOf(drop), kDragOperations)) {
    RecordDesktopEnd(browser, "drop: refused");
    return;
  }
  // A page that takes no drop leaves a file or a link to the runtime, whose
  // gate decides whether it opens.
  const std::string url = !drop.file_paths.empty()
                              ? "file://" + drop.file_paths.front()
                              : drop.link_url;
  FrameImpl* main = browser->main_frame();
  if (url.empty() || !main) {
    RecordDesktopEnd(browser, "drop: text in the page");
    return;
  }
  RecordDesktopEnd(browser, "drop: opened " + url);
  Navigator::LoadFromPage(main, nullptr, url, core::NavigationSource::kDrop,
                          "GET", /*user_gesture=*/true);
}

void DragOutOf(BrowserImpl* browser, const Drop& drag) {
  RecordDesktopEnd(
      browser, core::KeepDragInside(*browser, ContentsOf(drag), kDragOperations)
                   ? "drag out: kept inside"
                   : "drag out: dropped outside");
}

void RequestMediaAccess(BrowserImpl* browser, uint32_t devices) {
  CefRefPtr<BrowserImpl> keep(browser);
  // `granted` is a set of device bits: zero means denied, and any other value is recorded as a
  // number, so 3 gives "media access: granted 3".
  auto answer = [keep](uint32_t granted) {
    RecordDesktopEnd(
        keep.get(), granted ? "media access: granted " + std::to_string(granted)
                            : "media access: denied");
  };
  if (!core::OfferMediaAccess(*browser, RequestingOrigin(browser), devices,
                              std::move(answer))) {
    RecordDesktopEnd(browser, "media access: runtime prompt");
  }
}

void RequestPermission(BrowserImpl* browser, uint32_t permissions) {
  CefRefPtr<BrowserImpl> keep(browser);
  // Dismissed and ignored prompts are recorded under their own names, not counted as denied.
  auto answer = [keep](cef_permission_request_result_t result) {
    RecordDesktopEnd(keep.get(), "permission: " + PermissionResultText(result));
  };
  if (!core::OfferPermissionPrompt(*browser, RequestingOrigin(browser),
                                   permissions, std::move(answer))) {
    RecordDesktopEnd(browser, "permission: runtime prompt");
  }
}

void RequestFullscreen(BrowserImpl* browser, bool fullscreen) {
  if (!fullscreen) {
    LeaveFullscreen(browser);
    return;
  }
  // The browser is asked before the window changes, so a refusal leaves the window as it was.
  if (!browser->OnPageFullscreenChange(true)) {
    RecordDesktopEnd(browser, "fullscreen: refused");
    return;
  }
  ShowFullscreen(browser, true);
  RecordDesktopEnd(browser, "fullscreen: entered");
}

void LeaveFullscreen(BrowserImpl* browser) {
  // Makes a second leave harmless: without it the window would be changed and "fullscreen: left"
  // recorded for a browser that was not fullscreen.
  if (!browser->IsFullscreen())
    return;
  // The window goes back first, so it has already left fullscreen when the browser is told. The
  // result of that call is not used, since leaving cannot be refused.
  ShowFullscreen(browser, false);
  browser->OnPageFullscreenChange(false);
  RecordDesktopEnd(browser, "fullscreen: left");
}

}  // namespace sim
