// What a page asks of the desktop through its browser: a file chooser,
// printing, a device or another permission. Each is
// put to the client's handler for it first; a handler that takes a request
// answers through a callback, at once or later, from any thread, and the
// answer reaches the engine once, from a task on the UI thread. A callback
// released unanswered counts as cancelled (denied, dismissed). A request the
// client leaves alone gets the engine's own default.

#ifndef TESSERA_RUNTIME_CORE_PAGE_REQUESTS_H_
#define TESSERA_RUNTIME_CORE_PAGE_REQUESTS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "include/internal/cef_types.h"

namespace core {

class Browser;

struct FileChooserRequest {
  cef_file_dialog_mode_t mode = FILE_DIALOG_OPEN;
  std::string title;
  std::string default_file_path;
  // The MIME types and extensions the page accepts.
  std::vector<std::string> accept_filters;
};

// The files chosen; nothing when the choice was cancelled.
using FileChooserAnswer =
    std::function<void(std::optional<std::vector<std::string>>)>;

// True when the client's dialog handler took the chooser, or when the
// browser is going (core/browser.h), which opens no dialog: the chooser is
// cancelled.
bool OfferFileChooser(Browser& browser,
                      const FileChooserRequest& request,
                      FileChooserAnswer answer);

// True when the client's print handler took the job, or when the browser
// is going, which prints nothing; `answer` tells whether to print, without
// the engine's dialog.
bool OfferPrint(Browser& browser, std::function<void(bool print)> answer);

// Capture of cameras, microphones or the screen
// (cef_media_access_permission_types_t bits): true when the client took the
// request; `answer` gets the bits granted.
bool OfferMediaAccess(Browser& browser,
                      const std::string& requesting_origin,
                      uint32_t requested,
                      std::function<void(uint32_t granted)> answer);

// Any other permission (cef_permission_request_types_t bits): true when the
// client took the prompt.
bool OfferPermissionPrompt(
    Browser& browser,
    const std::string& requesting_origin,
    uint32_t requested,
    std::function<void(cef_permission_request_result_t)> answer);

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_PAGE_REQUESTS_H_
