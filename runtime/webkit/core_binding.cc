// The webkit engine under the runtime core: GLib's main loop on the UI
// thread, GTK windows and WebKit web views.

#include <memory>
#include <utility>
#include <vector>

#include "include/base/cef_logging.h"
#include "runtime/core/engine_hooks.h"
#include "runtime/webkit/browser_impl.h"
#include "runtime/webkit/browser_registry.h"
#include "runtime/webkit/engine.h"
#include "runtime/webkit/io_thread.h"
#include "runtime/webkit/native_browser_window.h"
#include "runtime/webkit/startup_trace.h"
#include "runtime/webkit/ui_thread.h"
#include "runtime/webkit/views_native.h"
#include "runtime/webkit/web_runtime.h"

namespace wk {

namespace {

// A popup's page is the web view WebKit already loads it into; any other
// browser gets a new one.
WebKitWebView* PageFor(const CefBrowserSettings& settings, void* popup_page) {
  // Only the new view depends on `settings`; a popup's view is passed on as it is.
  return popup_page ? WEBKIT_WEB_VIEW(popup_page)
                    : WebRuntime::Get().CreateWebView(settings);
}

class WkEngineHooks : public core::EngineHooks {
 public:
  // No value means that the engine is up; a value is the exit code of a failed start, such as 1
  // when no display opens.
  std::optional<int> StartNative(const CefSettings& settings) override {
    return Engine::Get().Start(settings);
  }
  // StartNative must have succeeded first, as it makes the loop that runs here. EndNative drops
  // that loop, so it comes last, after StopNative.
  void RunNativeLoop() override { Engine::Get().RunLoop(); }
  void QuitNativeLoop() override { Engine::Get().QuitLoop(); }
  void StopNative() override { Engine::Get().Stop(); }
  void EndNative() override { Engine::Get().End(); }
  std::vector<CefRefPtr<core::Browser>> OpenBrowsers() override {
    // A snapshot with references of its own: a browser that leaves the registry while the caller
    // walks the list stays allocated.
    std::vector<CefRefPtr<core::Browser>> browsers;
    for (const CefRefPtr<BrowserImpl>& browser :
         BrowserRegistry::Get().Browsers()) {
      browsers.push_back(browser.get());
    }
    return browsers;
  }
  // Without wk:: the name would find this member and recurse without end; the same holds for
  // PostUiTask below.
  bool OnUiThread() override { return wk::OnUiThread(); }
  void PostUiTask(std::function<void()> task) override {
    wk::PostUiTask(std::move(task));
  }
  void PostIoTask(std::function<void()> task) override {
    IoThread::Get().Post(std::move(task));
  }
  void Trace(std::string_view event) override {
    // A string_view need not end in a null, so the text is copied first; the copy lives until the
    // call returns.
    MarkStartup(std::string(event).c_str());
  }
  // WebKit keeps no event log: the record goes to standard error.
  void ReportMisuse(std::string_view what) override { LOG(ERROR) << what; }
  std::unique_ptr<core::NativeWindow> CreateNativeWindow(
      core::Window& window) override {
    return std::make_unique<WkNativeWindow>(window);
  }
  std::unique_ptr<core::NativeView> CreateNativeView(
      const CefBrowserSettings& settings,
      void* popup_page) override {
    return std::make_unique<WkNativeView>(PageFor(settings, popup_page));
  }
  CefRefPtr<core::Browser> CreateBrowser(core::BrowserParams params) override {
    // The cast is unchecked and relies on the view having come from CreateNativeView. The web view
    // is read before `params` is moved from.
    WebKitWebView* web_view =
        static_cast<WkNativeView&>(params.view->native()).web_view();
    params.id = BrowserRegistry::Get().NextId();
    return new BrowserImpl(std::move(params), web_view);
  }
  void CreateNativeBrowser(const CefWindowInfo& window_info,
                           core::BrowserParams params,
                           void* popup_page) override {
    // Sinking takes over a floating reference or adds one to a view already owned. It keeps the
    // view alive while the window and the browser are built; after the unref below the view lives
    // on the references others hold.
    WebKitWebView* web_view = WEBKIT_WEB_VIEW(
        g_object_ref_sink(PageFor(params.settings, popup_page)));
    params.id = BrowserRegistry::Get().NextId();
    CefRefPtr<BrowserImpl> browser = new BrowserImpl(
        std::move(params), web_view,
        std::make_unique<NativeBrowserWindow>(window_info, web_view));
    g_object_unref(web_view);
    // CreateBrowser returns its browser without this call. The local reference keeps the browser
    // alive until Start returns.
    browser->Start();
  }
};

}  // namespace

}  // namespace wk

namespace core {

// static
EngineHooks& EngineHooks::Get() {
  // Made at the first call and never deleted, so the reference stays valid even while static
  // objects are destroyed at exit.
  static auto* const hooks = new wk::WkEngineHooks();
  return *hooks;
}

}  // namespace core
