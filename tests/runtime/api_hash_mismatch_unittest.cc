// Linked without a runtime library: this file plays one of another
// interface version.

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

TEST(ApiHashMismatchTest, PreferredStackCallReturnsZeroWithoutRunning) {
  EXPECT_EQ(
      CefRunWinMainWithPreferredStackSize(CountingEntry, nullptr, nullptr, 1),
      0);
  EXPECT_EQ(g_entry_calls, 0);
}

}  // namespace
