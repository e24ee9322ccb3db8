// New browsers that pages and the runtime ask for, in one place for every
// engine. UI thread only.
//
// A page's request goes to the opener's life span handler, OnBeforePopup,
// with the runtime's window information and the opener's client and
// settings; unless it cancels, the popup is hosted. A popup of a browser in
// a view gets a browser view of its own: the opener's view delegate is
// asked GetDelegateForPopupBrowserView, then OnPopupBrowserViewCreated, and
// when that returns false the runtime puts the view into a window of its
// own. A popup of a browser in a native window gets a native window made
// from the window information the handler left. A client the handler
// cleared is the application's default client.

#ifndef TESSERA_RUNTIME_CORE_POPUPS_H_
#define TESSERA_RUNTIME_CORE_POPUPS_H_

#include <optional>
#include <string>

#include "include/cef_frame.h"
#include "include/internal/cef_win.h"
#include "runtime/core/browser.h"

namespace core {

// What a popup will be made of, once its opener's handler let it be.
struct PopupTarget {
  std::string url;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  CefWindowInfo window_info;
  bool is_devtools = false;
};

// OnBeforePopup for a page's request from `frame`, whose document
// `initiator` describes; nothing when the handler cancelled it or the
// opener closed meanwhile. A load the handler starts in the opener's main
// frame meanwhile is the popup loaded in place: `initiator`'s navigation.
std::optional<PopupTarget> AskForPopup(
    Browser* opener,
    CefRefPtr<CefFrame> frame,
    const Initiator& initiator,
    const std::string& url,
    const std::string& frame_name,
    cef_window_open_disposition_t disposition,
    bool user_gesture);
// OnBeforeDevToolsPopup for the runtime's developer tools of `browser`.
std::optional<PopupTarget> AskForDevTools(Browser* browser);
// Hosts the popup, whose page the engine may already have opened
// (`popup_page`, engine-defined, or null).
void HostPopup(Browser* opener, const PopupTarget& target, void* popup_page);

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_POPUPS_H_
