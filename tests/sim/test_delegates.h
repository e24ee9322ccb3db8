// Views delegates for the engine's tests. The window delegate does what a
// typical shell does: it puts its view in, shows the window, focuses the
// view, and lets the window close only once the browser has closed.

#ifndef TESSERA_TESTS_SIM_TEST_DELEGATES_H_
#define TESSERA_TESTS_SIM_TEST_DELEGATES_H_

#include <string>
#include <utility>
#include <vector>

#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"

// The two delegates carry a Views browser from its window to its popups and note the runtime's
// calls in public lists that tests compare in order. The window delegate holds the browser view
// from construction until the window is destroyed. The browser view delegate hands itself out for
// popups and can put a popup's view into a window with a fresh window delegate. CanMaximize,
// CanMinimize and GetBrowserRuntimeStyle answer without leaving a line, so they don't appear in an
// expected sequence.
class TestWindowDelegate : public CefWindowDelegate {
 public:
  explicit TestWindowDelegate(CefRefPtr<CefBrowserView> view,
                              CefSize preferred_size = CefSize(800, 600))
      : view_(std::move(view)), preferred_size_(preferred_size) {}

  // What the delegate was asked, in order.
  std::vector<std::string> calls;
  // Only the answer of GetInitialShowState: OnWindowCreated maximises and shows the window
  // whatever is set here.
  cef_show_state_t show_state = CEF_SHOW_STATE_MAXIMIZED;
  cef_runtime_style_t style = CEF_RUNTIME_STYLE_ALLOY;
  bool handle_keys = false;
  bool can_maximize = true;
  bool can_minimize = true;

  CefRefPtr<CefBrowserView> view() const { return view_; }

  CefSize GetPreferredSize(CefRefPtr<CefView> view) override {
    calls.push_back("GetPreferredSize");
    return preferred_size_;
  }
  void OnWindowCreated(CefRefPtr<CefWindow> window) override {
    calls.push_back("OnWindowCreated");
    // With a view, the engine records Maximize, AddChildView, Show, RequestFocus; without one,
    // Maximize and Show. The view has to be in the window before it asks for focus.
    window->Maximize();
    if (view_)
      window->AddChildView(view_);
    window->Show();
    if (view_)
      view_->RequestFocus();
  }
  void OnWindowClosing(CefRefPtr<CefWindow> window) override {
    calls.push_back("OnWindowClosing");
  }
  void OnWindowDestroyed(CefRefPtr<CefWindow> window) override {
    calls.push_back("OnWindowDestroyed");
    // From here view() returns null, so a test that needs the view or its browser must fetch it
    // before the close.
    view_ = nullptr;
  }
  cef_show_state_t GetInitialShowState(CefRefPtr<CefWindow> window) override {
    calls.push_back("GetInitialShowState");
    return show_state;
  }
  bool CanMaximize(CefRefPtr<CefWindow> window) override {
    return can_maximize;
  }
  bool CanMinimize(CefRefPtr<CefWindow> window) override {
    return can_minimize;
  }
  bool CanClose(CefRefPtr<CefWindow> window) override {
    // The view is null after destruction, and its browser is null until the creation task has run.
    // In both cases nothing has to close first and the answer is true.
    CefRefPtr<CefBrowser> browser = view_ ? view_->GetBrowser() : nullptr;
    // TryCloseBrowser both starts the close and reports on it: the first request gives "CanClose
    // false", and a later one, once the browser is ready, "CanClose true".
    const bool can_close = !browser || browser->GetHost()->TryCloseBrowser();
    calls.push_back(std::string("CanClose ") + (can_close ? "true" : "false"));
    return can_close;
  }
  bool OnKeyEvent(CefRefPtr<CefWindow> window,
                  const CefKeyEvent& event) override {
    calls.push_back("OnKeyEvent");
    return handle_keys;
  }
  cef_runtime_style_t GetWindowRuntimeStyle() override {
    calls.push_back("GetWindowRuntimeStyle");
    return style;
  }

 private:
  CefRefPtr<CefBrowserView> view_;
  const CefSize preferred_size_;

  IMPLEMENT_REFCOUNTING(TestWindowDelegate);
};

class TestBrowserViewDelegate : public CefBrowserViewDelegate {
 public:
  explicit TestBrowserViewDelegate(
      cef_runtime_style_t style = CEF_RUNTIME_STYLE_ALLOY)
      : style_(style) {}

  std::vector<std::string> calls;
  // Gives popup views a window of the test's own.
  bool place_popups = false;

  void OnBrowserCreated(CefRefPtr<CefBrowserView> browser_view,
                        CefRefPtr<CefBrowser> browser) override {
    calls.push_back("OnBrowserCreated");
  }
  void OnBrowserDestroyed(CefRefPtr<CefBrowserView> browser_view,
                          CefRefPtr<CefBrowser> browser) override {
    calls.push_back("OnBrowserDestroyed");
  }
  CefRefPtr<CefBrowserViewDelegate> GetDelegateForPopupBrowserView(
      CefRefPtr<CefBrowserView> browser_view,
      const CefBrowserSettings& settings,
      CefRefPtr<CefClient> client,
      bool is_devtools) override {
    calls.push_back(std::string("GetDelegateForPopupBrowserView") +
                    (is_devtools ? " devtools" : ""));
    // Popups share this delegate, so their OnBrowserCreated and OnBrowserDestroyed land in the
    // opener's list.
    return this;
  }
  bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> browser_view,
                                 CefRefPtr<CefBrowserView> popup_browser_view,
                                 bool is_devtools) override {
    calls.push_back("OnPopupBrowserViewCreated");
    if (place_popups)
      CefWindow::CreateTopLevelWindow(
          new TestWindowDelegate(popup_browser_view));
    // True says that the view has its window already; on false the runtime makes one.
    return place_popups;
  }
  cef_runtime_style_t GetBrowserRuntimeStyle() override { return style_; }

 private:
  const cef_runtime_style_t style_;

  IMPLEMENT_REFCOUNTING(TestBrowserViewDelegate);
};

#endif  // TESSERA_TESTS_SIM_TEST_DELEGATES_H_
