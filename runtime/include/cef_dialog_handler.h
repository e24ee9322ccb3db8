// The file chooser a page opens (an <input type=file>), put to the client
// before the runtime shows its own.

#ifndef CEF_INCLUDE_CEF_DIALOG_HANDLER_H_
#define CEF_INCLUDE_CEF_DIALOG_HANDLER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/internal/cef_types.h"

// Answers a file chooser once, from any thread. Released unanswered, the
// chooser counts as cancelled.
class CefFileDialogCallback : public virtual CefBaseRefCounted {
 public:
  // The page receives `file_paths`.
  virtual void Continue(const std::vector<CefString>& file_paths) = 0;
  // The page sees the choice cancelled.
  virtual void Cancel() = 0;
};

class CefDialogHandler : public virtual CefBaseRefCounted {
 public:
  using FileDialogMode = cef_file_dialog_mode_t;

  // UI thread. True: the client answers through `callback` and the runtime
  // shows nothing; false: the runtime shows its own chooser.
  virtual bool OnFileDialog(CefRefPtr<CefBrowser> browser,
                            FileDialogMode mode,
                            const CefString& title,
                            const CefString& default_file_path,
                            const std::vector<CefString>& accept_filters,
                            const std::vector<CefString>& accept_extensions,
                            const std::vector<CefString>& accept_descriptions,
                            CefRefPtr<CefFileDialogCallback> callback) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_DIALOG_HANDLER_H_
