// The strict lockdown's answer to what a page asks of the desktop: no file
// chooser, no printing, no drop from outside and no drag out, nothing to or
// from the desktop's clipboards, no device and no other permission. Every
// request is refused at once, so the page sees it cancelled or denied and
// nothing of the desktop shows.

#ifndef TESSERA_HANDLER_LOCKDOWN_HANDLER_H_
#define TESSERA_HANDLER_LOCKDOWN_HANDLER_H_

#include "include/cef_client.h"

class LockdownHandler : public CefClipboardHandler,
                        public CefDialogHandler,
                        public CefDragHandler,
                        public CefPermissionHandler,
                        public CefPrintHandler {
 public:
  LockdownHandler() = default;
  LockdownHandler(const LockdownHandler&) = delete;
  LockdownHandler& operator=(const LockdownHandler&) = delete;

  // CefClipboardHandler:
  bool OnClipboardWrite(CefRefPtr<CefBrowser> browser,
                        ClipboardType type) override;
  bool OnClipboardRead(CefRefPtr<CefBrowser> browser,
                       ClipboardType type) override;

  // CefDialogHandler:
  bool OnFileDialog(CefRefPtr<CefBrowser> browser,
                    FileDialogMode mode,
                    const CefString& title,
                    const CefString& default_file_path,
                    const std::vector<CefString>& accept_filters,
                    const std::vector<CefString>& accept_extensions,
                    const std::vector<CefString>& accept_descriptions,
                    CefRefPtr<CefFileDialogCallback> callback) override;

  // CefDragHandler:
  bool OnDragEnter(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefDragData> dragData,
                   DragOperationsMask mask) override;
  bool OnStartDragging(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefDragData> dragData,
                       DragOperationsMask mask) override;

  // CefPermissionHandler:
  bool OnRequestMediaAccessPermission(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      const CefString& requesting_origin,
      uint32_t requested_permissions,
      CefRefPtr<CefMediaAccessCallback> callback) override;
  bool OnShowPermissionPrompt(
      CefRefPtr<CefBrowser> browser,
      uint64_t prompt_id,
      const CefString& requesting_origin,
      uint32_t requested_permissions,
      CefRefPtr<CefPermissionPromptCallback> callback) override;

  // CefPrintHandler:
  bool OnPrintDialog(CefRefPtr<CefBrowser> browser,
                     bool has_selection,
                     CefRefPtr<CefPrintDialogCallback> callback) override;

 private:
  IMPLEMENT_REFCOUNTING(LockdownHandler);
};

#endif  // TESSERA_HANDLER_LOCKDOWN_HANDLER_H_
