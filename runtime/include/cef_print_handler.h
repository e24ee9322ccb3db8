// Printing a page asked for (window.print()), put to the client before the
// runtime shows its own print dialog.
//
// With a print handler the runtime calls OnPrintStart, then OnPrintDialog;
// its answer decides whether the page is printed, and OnPrintReset ends the
// job either way. Without one, the runtime shows its own dialog.

#ifndef CEF_INCLUDE_CEF_PRINT_HANDLER_H_
#define CEF_INCLUDE_CEF_PRINT_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/internal/cef_types.h"

// Settings of a print job; no client of this system reads or writes them.
class CefPrintSettings : public virtual CefBaseRefCounted {};

// Answers a print dialog once, from any thread. Released unanswered, the
// job counts as cancelled.
class CefPrintDialogCallback : public virtual CefBaseRefCounted {
 public:
  // Prints with `settings` (null: the runtime's own), without a dialog.
  virtual void Continue(CefRefPtr<CefPrintSettings> settings) = 0;
  // Nothing is printed.
  virtual void Cancel() = 0;
};

class CefPrintJobCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Continue() = 0;
};

class CefPrintHandler : public virtual CefBaseRefCounted {
 public:
  // UI thread, all of them.
  virtual void OnPrintStart(CefRefPtr<CefBrowser> browser) {}
  virtual void OnPrintSettings(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefPrintSettings> settings,
                               bool get_defaults) {}
  // True: the client answers through `callback`; false: the job is
  // cancelled at once.
  virtual bool OnPrintDialog(CefRefPtr<CefBrowser> browser,
                             bool has_selection,
                             CefRefPtr<CefPrintDialogCallback> callback) {
    return false;
  }
  virtual bool OnPrintJob(CefRefPtr<CefBrowser> browser,
                          const CefString& document_name,
                          const CefString& pdf_file_path,
                          CefRefPtr<CefPrintJobCallback> callback) {
    return false;
  }
  virtual void OnPrintReset(CefRefPtr<CefBrowser> browser) {}
  virtual CefSize GetPdfPaperSize(CefRefPtr<CefBrowser> browser,
                                  int device_units_per_inch) {
    return CefSize();
  }
};

#endif  // CEF_INCLUDE_CEF_PRINT_HANDLER_H_
