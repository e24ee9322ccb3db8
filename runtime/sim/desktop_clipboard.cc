/*
 * Puts page copies and user pastes to the runtime core before they reach the simulated clipboards,
 * and records how each ended. A refused copy leaves the clipboard's earlier text in place.
 */
#include "runtime/sim/desktop_clipboard.h"

#include "runtime/core/desktop_channels.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/desktop_requests.h"

namespace sim {

// One instance is shared by all browsers and never deleted, so text copied in one can be pasted in
// another and stays until it is replaced or Reset is called.
DesktopClipboard& DesktopClipboard::Get() {
  static DesktopClipboard* const clipboard = new DesktopClipboard();
  return *clipboard;
}

void CopyFromPage(BrowserImpl* browser,
                  cef_clipboard_type_t type,
                  const std::string& text) {
  if (core::RefuseClipboardWrite(*browser, type)) {
    RecordDesktopEnd(browser, std::string("copy to ") +
                                  core::ClipboardName(type) + ": refused");
    return;
  }
  DesktopClipboard::Get().Set(type, text);
  RecordDesktopEnd(browser, std::string("copy to ") +
                                core::ClipboardName(type) + ": written");
}

void PasteIntoPage(BrowserImpl* browser, cef_clipboard_type_t type) {
  // The text is looked up only when the read is not refused, so a refused paste puts no clipboard
  // content into the record.
  RecordDesktopEnd(browser, std::string("paste from ") +
                                core::ClipboardName(type) + ": " +
                                (core::RefuseClipboardRead(*browser, type)
                                     ? "refused"
                                     : DesktopClipboard::Get().Text(type)));
}

}  // namespace sim
