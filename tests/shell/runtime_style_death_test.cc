// A browser of another runtime style than the handler's ends the process.

#include "app/start_address.h"
#include "cef_sim.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "tests/shell/shell_runner.h"

namespace {

TEST(RuntimeStyleDeathTest, ChromeStyleBrowserUnderAlloyHandlerIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        sim::ScopedEngine engine;
        engine->SetOrigin(kDefaultStartAddress, {});
        engine->ForceNextBrowserRuntimeStyle(CEF_RUNTIME_STYLE_CHROME);
        RunShell();
      },
      testing::ExitedWithCode(1),
      testing::AllOf(
          // The check's own line, wherever the file puts it.
          testing::HasSubstr("[FATAL:simple_handler.cc("),
          testing::HasSubstr(
              ")] Check failed: is_alloy_style_ ? "
              "CEF_RUNTIME_STYLE_ALLOY : CEF_RUNTIME_STYLE_CHROME == "
              "browser->GetHost()->GetRuntimeStyle() (2 vs. 1)\n")));
}

}  // namespace
