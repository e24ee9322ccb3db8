/*
 * Carries a browser from its creation callbacks to its removal from the registry. A requested
 * close moves the state from kOpen through kClosePending and kCloseAllowed to kClosed, and the
 * state is checked before each step, so a repeated request or an outdated task has no effect. Only
 * the DoClose question waits for a posted task. Client callbacks run in the middle of these
 * functions and may close the browser, which is why they hold their own reference and look at the
 * state again afterwards.
 */
#include "runtime/sim/browser_lifetime.h"

#include <string>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/browser_view_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/focus.h"
#include "runtime/sim/navigator.h"
#include "runtime/sim/registry.h"
#include "runtime/sim/task_loop.h"
#include "runtime/sim/window_impl.h"

namespace sim {

namespace {

void Log(BrowserImpl* browser, const std::string& event) {
  EventLog::Get().Add("browser " + std::to_string(browser->id()) + " " + event);
}

// The posted half of a close: DoClose, then the runtime's own closing of
// the window unless the client took that on.
void AskDoClose(CefRefPtr<BrowserImpl> browser) {
  // DestroyBrowser may have run between the post and this task; the state is then kClosed and the
  // client is not asked.
  if (browser->close_state() != BrowserImpl::CloseState::kClosePending)
    return;
  // Set before DoClose is called, so that a client closing the window from inside the handler
  // already gets true from TryCloseBrowserNow.
  browser->set_close_state(BrowserImpl::CloseState::kCloseAllowed);
  auto handler = browser->LifeSpanHandler();
  const bool client_closes = handler && handler->DoClose(browser.get());
  Log(browser.get(),
      std::string("DoClose -> ") + (client_closes ? "true" : "false"));
  // IsOpen is read again because DoClose may itself have destroyed the browser.
  if (client_closes || !browser->IsOpen())
    return;

  BrowserViewImpl* view = browser->view();
  if (view && view->window())
    view->window()->RequestClose();
  else
    DestroyBrowser(browser.get());
}

}  // namespace

void StartBrowser(BrowserImpl* browser) {
  CefRefPtr<BrowserImpl> keep(browser);
  Log(browser, "OnAfterCreated");
  if (auto handler = browser->LifeSpanHandler())
    handler->OnAfterCreated(browser);
  // OnAfterCreated may have closed the browser; the view delegate is then not told and nothing is
  // loaded.
  if (!browser->IsOpen())
    return;
  if (BrowserViewImpl* view = browser->view()) {
    if (auto delegate = view->browser_view_delegate()) {
      Log(browser, "OnBrowserCreated");
      delegate->OnBrowserCreated(view, browser);
    }
    // The view can gain focus before its browser exists, so that focus is handed over here.
    if (view->HasFocus())
      Focus::Get().Give(browser);
  }
  if (FrameImpl* main = browser->main_frame())
    Navigator::Load(main, browser->record().initial_url,
                    /*user_gesture=*/false);
}

void StartBrowserClose(BrowserImpl* browser) {
  if (browser->close_state() != BrowserImpl::CloseState::kOpen)
    return;
  browser->set_close_state(BrowserImpl::CloseState::kClosePending);
  Log(browser, "close started");
  // The task's copy of this reference keeps the browser alive until DoClose has been asked.
  CefRefPtr<BrowserImpl> keep(browser);
  TaskLoop::Get().PostUi([keep] { AskDoClose(keep); });
}

bool TryCloseBrowserNow(BrowserImpl* browser) {
  switch (browser->close_state()) {
    case BrowserImpl::CloseState::kOpen:
      StartBrowserClose(browser);
      return false;
    case BrowserImpl::CloseState::kClosePending:
      return false;
    case BrowserImpl::CloseState::kCloseAllowed:
    case BrowserImpl::CloseState::kClosed:
      return true;
  }
  return true;
}

void DestroyBrowser(BrowserImpl* browser) {
  if (!browser->IsOpen())
    return;
  CefRefPtr<BrowserImpl> keep(browser);
  // Changed before the callbacks, so a StartBrowserClose made from one of them, or an AskDoClose
  // still queued, returns at once.
  browser->set_close_state(BrowserImpl::CloseState::kClosed);
  Focus::Get().Remove(browser);
  if (const auto& native_window = browser->native_window()) {
    native_window->destroyed = true;
    native_window->shown = false;
    EventLog::Get().Add("window " + std::to_string(native_window->id) +
                        " destroyed");
  }

  BrowserViewImpl* view = browser->view();
  if (view) {
    if (auto delegate = view->browser_view_delegate()) {
      Log(browser, "OnBrowserDestroyed");
      delegate->OnBrowserDestroyed(view, browser);
    }
  }
  Log(browser, "OnBeforeClose");
  if (auto handler = browser->LifeSpanHandler())
    handler->OnBeforeClose(browser);
  // Released only after both callbacks, so the view's GetBrowser still works inside them. From
  // here `keep` holds the browser for the remaining steps.
  if (view)
    view->ReleaseBrowser();

  browser->record().closed = true;
  browser->Detach();
  Registry::Get().RemoveBrowser(browser->id());
}

}  // namespace sim
