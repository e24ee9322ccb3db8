#include "runtime/sim/native_window.h"

#include <utility>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/browser_lifetime.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/process_context.h"
#include "runtime/sim/registry.h"
#include "runtime/sim/task_loop.h"

// static
bool CefBrowserHost::CreateBrowser(
    const CefWindowInfo& window_info,
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info,
    CefRefPtr<CefRequestContext> request_context) {
  sim::EventLog::Get().Add("CreateBrowser " + url.ToString());
  if (!sim::ProcessContext::Get().IsInitialized())
    return false;
  sim::NativeBrowserParams params;
  params.window_info = window_info;
  params.client = std::move(client);
  params.url = url.ToString();
  params.settings = settings;
  sim::TaskLoop::Get().PostUi(
      [params = std::move(params)] { sim::CreateNativeBrowser(params); });
  return true;
}

namespace sim {

void CreateNativeBrowser(const NativeBrowserParams& params) {
  const CefWindowInfo& info = params.window_info;
  auto window = Registry::Get().NewWindowRecord(/*is_views=*/false);
  window->top_level = info.parent_window == nullptr;
  window->style = info.style;
  window->ex_style = info.ex_style;
  window->window_name = info.window_name.ToString16();
  window->title = window->window_name;
  window->bounds = info.bounds;
  window->shown = (info.style & WS_VISIBLE) != 0;
  EventLog::Get().Add("window " + std::to_string(window->id) +
                      " native window created");

  BrowserImpl::Params browser_params;
  browser_params.client = params.client;
  browser_params.url = params.url;
  browser_params.settings = params.settings;
  browser_params.runtime_style = info.runtime_style;
  browser_params.native_window = window;
  browser_params.is_popup = params.is_popup;
  browser_params.is_devtools = params.is_devtools;
  browser_params.opener_id = params.opener_id;
  CefRefPtr<BrowserImpl> browser =
      BrowserImpl::Create(std::move(browser_params));
  window->browser_id = browser->id();
  StartBrowser(browser.get());
}

void CloseNativeWindow(int window_id) {
  auto window = Registry::Get().FindWindowRecord(window_id);
  BrowserImpl* browser =
      window ? Registry::Get().FindBrowser(window->browser_id) : nullptr;
  if (!browser)
    return;
  EventLog::Get().Add("window " + std::to_string(window_id) +
                      " close requested");
  switch (browser->close_state()) {
    case BrowserImpl::CloseState::kOpen:
      StartBrowserClose(browser);
      break;
    case BrowserImpl::CloseState::kCloseAllowed:
      DestroyBrowser(browser);
      break;
    default:
      break;
  }
}

}  // namespace sim
