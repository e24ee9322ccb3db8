/*
 * Pairs a window record with a browser for windows that are not made through Views. The record is
 * filled in first, the browser is created on it, and each then knows the other before the browser
 * starts.
 */
#include "runtime/sim/native_window.h"

#include <utility>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/registry.h"

namespace sim {

void CreateNativeBrowser(const CefWindowInfo& info,
                         core::BrowserParams params) {
  auto window = Registry::Get().NewWindowRecord(/*is_views=*/false);
  window->top_level = info.parent_window == nullptr;
  window->style = info.style;
  window->ex_style = info.ex_style;
  window->window_name = info.window_name.ToString16();
  window->title = window->window_name;
  window->bounds = info.bounds;
  // Taken from the style bits alone: without WS_VISIBLE the window counts as not shown.
  window->shown = (info.style & WS_VISIBLE) != 0;
  EventLog::Get().Add("window " + std::to_string(window->id) +
                      " native window created");

  CefRefPtr<BrowserImpl> browser =
      BrowserImpl::Create(std::move(params), window);
  // Must come before Start: CloseNativeWindow finds the browser through this id.
  window->browser_id = browser->id();
  browser->Start();
}

void CloseNativeWindow(int window_id) {
  auto window = Registry::Get().FindWindowRecord(window_id);
  BrowserImpl* browser =
      window ? Registry::Get().FindBrowser(window->browser_id) : nullptr;
  // An unknown window, or one whose browser is gone, is ignored without a log entry.
  if (!browser)
    return;
  EventLog::Get().Add("window " + std::to_string(window_id) +
                      " close requested");
  browser->OnNativeWindowCloseRequest();
}

}  // namespace sim
