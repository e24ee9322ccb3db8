#include "handler/lockdown_handler.h"

bool LockdownHandler::OnClipboardWrite(CefRefPtr<CefBrowser> browser,
                                       ClipboardType type) {
  // Copied questions or a selected answer would be on the desktop for any
  // program to read, and to pass on.
  return true;
}

bool LockdownHandler::OnClipboardRead(CefRefPtr<CefBrowser> browser,
                                      ClipboardType type) {
  // Whatever another program holds is text the exam did not give.
  return true;
}

bool LockdownHandler::OnFileDialog(
    CefRefPtr<CefBrowser> browser,
    FileDialogMode mode,
    const CefString& title,
    const CefString& default_file_path,
    const std::vector<CefString>& accept_filters,
    const std::vector<CefString>& accept_extensions,
    const std::vector<CefString>& accept_descriptions,
    CefRefPtr<CefFileDialogCallback> callback) {
  // The desktop's chooser browses the whole file system.
  callback->Cancel();
  return true;
}

bool LockdownHandler::OnDragEnter(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefDragData> dragData,
                                  DragOperationsMask mask) {
  // A dropped file would open its file: address in the window, a dropped
  // link the open web; text brings in what the exam did not give.
  return true;
}

bool LockdownHandler::OnStartDragging(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefDragData> dragData,
                                      DragOperationsMask mask) {
  // A question dragged onto another program's window leaves the exam as
  // surely as a copied one.
  return true;
}

bool LockdownHandler::OnRequestMediaAccessPermission(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    const CefString& requesting_origin,
    uint32_t requested_permissions,
    CefRefPtr<CefMediaAccessCallback> callback) {
  callback->Cancel();
  return true;
}

bool LockdownHandler::OnShowPermissionPrompt(
    CefRefPtr<CefBrowser> browser,
    uint64_t prompt_id,
    const CefString& requesting_origin,
    uint32_t requested_permissions,
    CefRefPtr<CefPermissionPromptCallback> callback) {
  callback->Continue(CEF_PERMISSION_RESULT_DENY);
  return true;
}

bool LockdownHandler::OnPrintDialog(
    CefRefPtr<CefBrowser> browser,
    bool has_selection,
    CefRefPtr<CefPrintDialogCallback> callback) {
  // The print dialog can write the page to a file.
  return false;
}
