// A fixture whose own thread is the runtime's UI thread: the engine is
// initialised in SetUp and driven with RunUntilIdle. TearDown closes what
// is left as a user would and checks that nothing the runtime handed out
// is still held.

#ifndef TESSERA_TESTS_SIM_SIM_TEST_H_
#define TESSERA_TESTS_SIM_SIM_TEST_H_

#include <set>
#include <string>
#include <vector>

#include "cef_sim.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"
#include "tests/sim/test_client.h"
#include "tests/sim/test_delegates.h"

class SimTest : public testing::Test {
 protected:
  static constexpr char kStartUrl[] = "https://start.example/";

  void SetUp() override {
    ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
    engine_->SetOrigin(kStartUrl, sim::Page());
  }

  void TearDown() override {
    if (!engine_->IsInitialized())
      return;
    for (const sim::WindowRecord& window : engine_->Windows()) {
      if (!window.destroyed) {
        engine_->RequestClose(window.id);
        engine_->RunUntilIdle();
      }
    }
    CefShutdown();
    EXPECT_TRUE(engine_->LeaksAtShutdown().empty());
  }

  // Opens `url` in a browser view of a new Views window and waits until
  // the page has loaded.
  void OpenViewsBrowser(const std::string& url = kStartUrl) {
    view_delegate_ = new TestBrowserViewDelegate();
    window_delegate_ = new TestWindowDelegate(CefBrowserView::CreateBrowserView(
        client_, url, CefBrowserSettings(), nullptr, nullptr, view_delegate_));
    CefWindow::CreateTopLevelWindow(window_delegate_);
    engine_->RunUntilIdle();
  }

  // Opens `url` in a browser with a native window and waits until the page
  // has loaded.
  void OpenNativeBrowser(const std::string& url = kStartUrl) {
    CefWindowInfo info;
    info.window_name = "native";
    CefBrowserHost::CreateBrowser(info, client_, url, CefBrowserSettings(),
                                  nullptr, nullptr);
    engine_->RunUntilIdle();
  }

  // The engine's events that are among `wanted`, in the order they
  // happened.
  std::vector<std::string> EventsAmong(
      const std::vector<std::string>& wanted) const {
    const std::set<std::string> set(wanted.begin(), wanted.end());
    std::vector<std::string> events;
    for (const std::string& event : engine_->Events()) {
      if (set.count(event))
        events.push_back(event);
    }
    return events;
  }

  sim::ScopedEngine engine_;
  CefRefPtr<TestClient> client_ = new TestClient();
  CefRefPtr<TestBrowserViewDelegate> view_delegate_;
  CefRefPtr<TestWindowDelegate> window_delegate_;
};

#endif  // TESSERA_TESTS_SIM_SIM_TEST_H_
