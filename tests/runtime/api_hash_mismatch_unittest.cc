// Linked without a runtime library: this file plays one of another
// interface version.

#include <string>

#include "gtest/gtest.h"
#include "include/cef_api_hash.h"
#include "include/cef_app.h"

const char* cef_api_hash(int entry) {
  return "0000000000000000000000000000000000000000";
}

namespace {

int g_entry_calls = 0;

int APIENTRY CountingEntry(HINSTANCE, HINSTANCE, LPWSTR, int) {
  ++g_entry_calls;
  return 42;
}

TEST(ApiHashMismatchTest, PreferredStackCallFailsWithARecordWithoutRunning) {
  testing::internal::CaptureStderr();
  const int result =
      CefRunWinMainWithPreferredStackSize(CountingEntry, nullptr, nullptr, 1);
  const std::string records = testing::internal::GetCapturedStderr();
  // A start that did not happen must not look like a run that went well.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_entry_calls, 0);
  EXPECT_NE(records.find("[ERROR:"), std::string::npos) << records;
  EXPECT_NE(records.find("interface version "
                         "0000000000000000000000000000000000000000 differs "
                         "from " CEF_API_HASH_PLATFORM),
            std::string::npos)
      << records;
}

}  // namespace
