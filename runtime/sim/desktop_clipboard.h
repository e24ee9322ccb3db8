// The simulated desktop's clipboards, as other programs and the pages fill
// them, and the page's copies and the user's pastes across them, put to
// the runtime core. Each end is recorded in the browser's `desktop` record.
// UI thread only.

#ifndef TESSERA_RUNTIME_SIM_DESKTOP_CLIPBOARD_H_
#define TESSERA_RUNTIME_SIM_DESKTOP_CLIPBOARD_H_

#include <array>
#include <string>
#include <utility>

#include "include/internal/cef_types.h"

namespace sim {

class BrowserImpl;

class DesktopClipboard {
 public:
  static DesktopClipboard& Get();

  const std::string& Text(cef_clipboard_type_t type) const {
    return texts_[type];
  }
  // Another program puts `text` on `type`.
  void Set(cef_clipboard_type_t type, std::string text) {
    texts_[type] = std::move(text);
  }
  void Reset() { texts_ = {}; }

 private:
  DesktopClipboard() = default;

  std::array<std::string, CEF_CLIPBOARD_SELECTION + 1> texts_;
};

// The page puts `text` on the desktop's `type`, unless the client refuses.
void CopyFromPage(BrowserImpl* browser,
                  cef_clipboard_type_t type,
                  const std::string& text);
// The user pastes the desktop's `type` into the page, unless the client
// refuses.
void PasteIntoPage(BrowserImpl* browser, cef_clipboard_type_t type);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_DESKTOP_CLIPBOARD_H_
