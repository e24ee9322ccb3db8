// The handler's input role: no context menu, and the blocked keys consumed
// before the page sees them.

#include "handler/key_filter.h"
#include "handler/simple_handler.h"

void SimpleHandler::OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefFrame> frame,
                                        CefRefPtr<CefContextMenuParams> params,
                                        CefRefPtr<CefMenuModel> model) {
  // The runtime shows no menu for an empty model, whatever was clicked.
  model->Clear();
}

bool SimpleHandler::OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                                  const CefKeyEvent& event,
                                  CefEventHandle os_event,
                                  bool* is_keyboard_shortcut) {
  return IsBlockedKeyEvent(event);
}

bool SimpleHandler::OnKeyEvent(CefRefPtr<CefBrowser> browser,
                               const CefKeyEvent& event,
                               CefEventHandle os_event) {
  // What the page left unhandled gets none of the runtime's own shortcuts.
  return true;
}
