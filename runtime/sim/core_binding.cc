// The sim engine under the runtime core: its loop, its event log and its
// simulated windows, views and browsers.

#include <memory>
#include <utility>
#include <vector>

#include "runtime/core/engine_hooks.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/callback_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/idle_steps.h"
#include "runtime/sim/native_window.h"
#include "runtime/sim/process_context.h"
#include "runtime/sim/registry.h"
#include "runtime/sim/task_loop.h"
#include "runtime/sim/views_native.h"

namespace sim {

namespace {

// Connects the runtime core to the sim engine. It keeps no state of its own: calls go on to the
// engine's singletons, such as TaskLoop and EventLog, or make a sim object and hand it to the
// core.
class SimEngineHooks : public core::EngineHooks {
 public:
  std::optional<int> StartNative(const CefSettings& settings) override {
    return ProcessContext::Get().Start(settings);
  }
  void RunNativeLoop() override {
    // The loop calls this function for its idle work and gets back the result of OnIdle.
    TaskLoop::Get().Run([] { return IdleSteps::Get().OnIdle(); });
  }
  void QuitNativeLoop() override {
    ProcessContext::Get().CountQuit();
    TaskLoop::Get().Quit();
  }
  void StopNative() override { ProcessContext::Get().Stop(); }
  // The leak check is apart from StopNative, so the core can release its remaining objects between
  // the two.
  void EndNative() override { ProcessContext::Get().CheckForLeaks(); }
  std::vector<CefRefPtr<core::Browser>> OpenBrowsers() override {
    return Registry::Get().OpenBrowsers();
  }
  bool OnUiThread() override { return TaskLoop::Get().OnUiThread(); }
  void PostUiTask(std::function<void()> task) override {
    TaskLoop::Get().PostUi(std::move(task));
  }
  void PostIoTask(std::function<void()> task) override {
    TaskLoop::Get().PostIo(std::move(task));
  }
  void Trace(std::string_view event) override {
    EventLog::Get().Add(std::string(event));
  }
  CefRefPtr<CefCallback> CreateCallback(
      std::function<void(bool proceed)> done) override {
    // A callback released without an answer cancels its request, so dropping it counts as a
    // refusal.
    return new CallbackImpl(std::move(done));
  }
  void ReportMisuse(std::string_view what) override {
    // Misuse goes into the log as a failure, unlike the ordinary events that Trace adds.
    EventLog::Get().AddFailure(std::string(what));
  }
  std::unique_ptr<core::NativeWindow> CreateNativeWindow(
      core::Window& window) override {
    return std::make_unique<SimNativeWindow>(window);
  }
  std::unique_ptr<core::NativeView> CreateNativeView(
      const CefBrowserSettings& settings,
      void* popup_page) override {
    // The simulated view needs neither the settings nor the popup page.
    return std::make_unique<SimNativeView>();
  }
  CefRefPtr<core::Browser> CreateBrowser(core::BrowserParams params) override {
    // Goes through the raw pointer to change the reference type. The temporary reference lives
    // until the returned one has been made, so the browser is not freed in between.
    return BrowserImpl::Create(std::move(params)).get();
  }
  void CreateNativeBrowser(const CefWindowInfo& window_info,
                           core::BrowserParams params,
                           void* popup_page) override {
    // The namespace must be named, because this method hides the free function of the same name
    // and would otherwise be looked up instead.
    sim::CreateNativeBrowser(window_info, std::move(params));
  }
};

}  // namespace

}  // namespace sim

namespace core {

// static
EngineHooks& EngineHooks::Get() {
  // Made on the first call and never deleted, so the hooks stay usable while other static objects
  // are destroyed at exit.
  static auto* const hooks = new sim::SimEngineHooks();
  return *hooks;
}

}  // namespace core
