/*
 * Runs one context menu from the client's first look at the model to the command and dismissal
 * reports. The client is asked synchronously; a menu of the runtime's own goes to the host with
 * two callbacks that may run after RunContextMenu has returned.
 */
#include "runtime/core/context_menu.h"

#include <string>
#include <utility>

namespace core {

namespace {

// Handed to a client that shows a menu of its own: the runtime's menu is
// not shown then, so there is nothing for it to run.
class RunContextMenuCallbackImpl : public CefRunContextMenuCallback {
 public:
  explicit RunContextMenuCallbackImpl(CefRefPtr<Browser> browser)
      : browser_(std::move(browser)) {}
  RunContextMenuCallbackImpl(const RunContextMenuCallbackImpl&) = delete;
  RunContextMenuCallbackImpl& operator=(const RunContextMenuCallbackImpl&) =
      delete;

  void Continue(int command_id, cef_event_flags_t event_flags) override {
    browser_->Trace("context menu command " + std::to_string(command_id));
  }
  void Cancel() override { browser_->Trace("context menu cancelled"); }

 private:
  const CefRefPtr<Browser> browser_;

  IMPLEMENT_REFCOUNTING(RunContextMenuCallbackImpl);
};

}  // namespace

bool RunContextMenu(Browser* browser,
                    CefRefPtr<CefFrame> frame,
                    CefRefPtr<CefContextMenuParams> params,
                    CefRefPtr<CefMenuModel> model,
                    ContextMenuHost& host) {
  CefRefPtr<Browser> keep(browser);
  // Fetched once, so the handler that saw the model is also the one told of the command and the
  // dismissal.
  const auto handler = browser->ContextMenuHandler();
  if (handler)
    handler->OnBeforeContextMenu(browser, frame, params, model);
  browser->Trace("OnBeforeContextMenu -> " + std::to_string(model->GetCount()) +
                 " items");
  // The count is read after the client has edited the model. The client may also have closed the
  // browser in that call, which likewise shows nothing.
  if (model->GetCount() == 0 || !browser->IsOpen())
    return false;

  const bool by_client =
      handler && handler->RunContextMenu(browser, frame, params, model,
                                         new RunContextMenuCallbackImpl(keep));
  browser->Trace(std::string("context menu shown by the ") +
                 (by_client ? "client" : "runtime"));
  if (by_client) {
    host.OnShownByClient();
    return true;
  }
  // The callbacks own references to what they use, and test IsOpen when they run: a browser closed
  // while the menu was up gets no further reports.
  host.ShowRuntimeMenu(
      [keep, frame, params, handler](int command_id) {
        if (handler && keep->IsOpen()) {
          handler->OnContextMenuCommand(keep, frame, params, command_id,
                                        EVENTFLAG_NONE);
        }
      },
      [keep, frame, handler] {
        if (handler && keep->IsOpen())
          handler->OnContextMenuDismissed(keep, frame);
      });
  return true;
}

}  // namespace core
