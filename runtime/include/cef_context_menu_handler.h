// Context menus: what was clicked, and the menu the runtime is about to show.

#ifndef CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_
#define CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_menu_model.h"
#include "include/internal/cef_types.h"

// Lets a client change, replace or follow the menus a browser shows. Every handler method has a
// default body, so a client overrides just those it needs. For a context menu, the params and the
// model go to OnBeforeContextMenu, where items are edited, and then to RunContextMenu, where the
// client can take over the display and answer through the callback. A chosen command comes to
// OnContextMenuCommand, the end of the menu to OnContextMenuDismissed. Quick menus run through a
// parallel set of three methods that get no model.
class CefContextMenuParams : public virtual CefBaseRefCounted {
 public:
  using TypeFlags = cef_context_menu_type_flags_t;

  virtual int GetXCoord() = 0;
  virtual int GetYCoord() = 0;
  // A combination of cef_context_menu_type_flags_t.
  virtual int GetTypeFlags() = 0;
  virtual CefString GetLinkUrl() = 0;
  virtual CefString GetSourceUrl() = 0;
  virtual CefString GetPageUrl() = 0;
  virtual CefString GetSelectionText() = 0;
  virtual bool IsEditable() = 0;
};

// Reference-counted, so a client that returned true from RunContextMenu can keep it and answer
// after that call has returned.
class CefRunContextMenuCallback : public virtual CefBaseRefCounted {
 public:
  // `command_id` is the id under which the chosen item was added to the CefMenuModel.
  virtual void Continue(int command_id, cef_event_flags_t event_flags) = 0;
  virtual void Cancel() = 0;
};

class CefRunQuickMenuCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Continue(int command_id, cef_event_flags_t event_flags) = 0;
  virtual void Cancel() = 0;
};

class CefContextMenuHandler : public virtual CefBaseRefCounted {
 public:
  using EventFlags = cef_event_flags_t;
  using QuickMenuEditStateFlags = cef_quick_menu_edit_state_flags_t;

  // Called before the menu is shown; `model` may be changed, and the runtime
  // shows no menu when it ends up empty.
  virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefContextMenuParams> params,
                                   CefRefPtr<CefMenuModel> model) {}
  // True means the client shows the menu itself and must finish it through `callback`, with
  // Continue for a choice or Cancel for none. The default leaves the display to the runtime.
  virtual bool RunContextMenu(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefContextMenuParams> params,
                              CefRefPtr<CefMenuModel> model,
                              CefRefPtr<CefRunContextMenuCallback> callback) {
    return false;
  }
  // True means the client has carried out the command; false leaves it to the runtime.
  virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefContextMenuParams> params,
                                    int command_id,
                                    EventFlags event_flags) {
    return false;
  }
  virtual void OnContextMenuDismissed(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> frame) {}
  // With no model to read, the client builds its items from `edit_state_flags`; true again obliges
  // it to answer through `callback`.
  virtual bool RunQuickMenu(CefRefPtr<CefBrowser> browser,
                            CefRefPtr<CefFrame> frame,
                            const CefPoint& location,
                            const CefSize& size,
                            QuickMenuEditStateFlags edit_state_flags,
                            CefRefPtr<CefRunQuickMenuCallback> callback) {
    return false;
  }
  virtual bool OnQuickMenuCommand(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  int command_id,
                                  EventFlags event_flags) {
    return false;
  }
  virtual void OnQuickMenuDismissed(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame) {}
};

#endif  // CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_
