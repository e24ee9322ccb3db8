// A fixture whose own thread is the runtime's UI thread: the sim engine is
// initialised without an application object, and the test drives it with
// RunUntilIdle instead of a message loop.

#ifndef TESSERA_TESTS_SHELL_RUNTIME_TEST_H_
#define TESSERA_TESTS_SHELL_RUNTIME_TEST_H_

#include "cef_sim.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"

class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  }

  // Every window is closed as a user would, so every browser reaches
  // OnBeforeClose; then nothing the runtime handed out may be left.
  void TearDown() override {
    CloseAllWindows();
    CefShutdown();
    EXPECT_TRUE(engine_->LeaksAtShutdown().empty());
  }

  void CloseAllWindows() {
    for (const sim::WindowRecord& window : engine_->Windows()) {
      if (!window.destroyed) {
        engine_->RequestClose(window.id);
        engine_->RunUntilIdle();
      }
    }
  }

  sim::ScopedEngine engine_;
};

#endif  // TESSERA_TESTS_SHELL_RUNTIME_TEST_H_
