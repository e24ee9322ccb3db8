#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "gtest/gtest.h"
#include "include/cef_app.h"
#include "platform/win32.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;

struct EntryRecord {
  int calls = 0;
  std::thread::id thread;
  size_t stack_size = 0;
  HINSTANCE instance = nullptr;
  HINSTANCE previous_instance = nullptr;
  LPWSTR command_line = nullptr;
  int show_command = 0;
  int nested_result = 0;
  bool used_deep_stack = false;
  // Linux: the thread is the process's main thread.
  bool on_main_thread = false;
};

EntryRecord g_record;

size_t CurrentThreadStackSize() {
#if defined(_WIN32)
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return high - low;
#else
  // The entry runs on the main thread, whose stack grows on demand up to
  // the soft limit (what glibc reports for it is a little less: the part
  // above the stack's top that the arguments and environment take).
  rlimit limit;
  getrlimit(RLIMIT_STACK, &limit);
  return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : limit.rlim_cur;
#endif
}

// Uses `bytes` of stack in frames of 64 KiB, each written at both ends.
[[gnu::noinline]] int UseStack(size_t bytes) {
  volatile char frame[64 * 1024];
  frame[0] = 1;
  frame[sizeof(frame) - 1] = 1;
  if (bytes <= sizeof(frame))
    return frame[0] + frame[sizeof(frame) - 1];
  return frame[0] + UseStack(bytes - sizeof(frame));
}

int APIENTRY RecordingEntry(HINSTANCE instance,
                            HINSTANCE previous_instance,
                            LPWSTR command_line,
                            int show_command) {
  // Guards against endless nesting should the nested call run us again.
  if (++g_record.calls > 1)
    return 99;
  g_record.thread = std::this_thread::get_id();
#if !defined(_WIN32)
  g_record.on_main_thread = gettid() == getpid();
#endif
  g_record.stack_size = CurrentThreadStackSize();
  g_record.instance = instance;
  g_record.previous_instance = previous_instance;
  g_record.command_line = command_line;
  g_record.show_command = show_command;
  g_record.nested_result = CefRunWinMainWithPreferredStackSize(
      RecordingEntry, instance, command_line, show_command);
  g_record.used_deep_stack = UseStack(7 * kMiB) > 0;
  return 42;
}

HINSTANCE FakeInstance() {
  return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
}

class PreferredStackTest : public testing::Test {
 protected:
  void SetUp() override { g_record = EntryRecord(); }

#if defined(_WIN32)
  wchar_t command_line_[16] = L"--lang=de";
#else
  char16_t command_line_[16] = u"--lang=de";
#endif
};

TEST_F(PreferredStackTest, EntryRunsOnTheCallingThreadWithThePreferredStack) {
  const int result = CefRunWinMainWithPreferredStackSize(
      RecordingEntry, FakeInstance(), command_line_, SW_SHOWDEFAULT);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(g_record.calls, 1);
  // The thread that calls is the runtime's UI thread: here, as in the
  // executable, the process's main thread.
  EXPECT_EQ(g_record.thread, std::this_thread::get_id());
#if !defined(_WIN32)
  EXPECT_TRUE(g_record.on_main_thread);
#endif
  EXPECT_GE(g_record.stack_size, 8 * kMiB);
  EXPECT_TRUE(g_record.used_deep_stack);
  EXPECT_EQ(g_record.instance, FakeInstance());
  EXPECT_EQ(g_record.previous_instance, nullptr);
  EXPECT_EQ(g_record.command_line, command_line_);
  EXPECT_EQ(g_record.show_command, SW_SHOWDEFAULT);
  EXPECT_LT(g_record.nested_result, 0);
}

TEST_F(PreferredStackTest, CallerThreadCanEnterAgainAfterwards) {
  EXPECT_EQ(
      CefRunWinMainWithPreferredStackSize(RecordingEntry, nullptr, nullptr, 0),
      42);
  g_record = EntryRecord();
  EXPECT_EQ(
      CefRunWinMainWithPreferredStackSize(RecordingEntry, nullptr, nullptr, 0),
      42);
  EXPECT_LT(g_record.nested_result, 0);
}

#if !defined(_WIN32)
// Lowers the stack limit far below what the entry uses, makes the call and
// exits with 0 when the entry got the preferred size all the same. (Where
// the kernel holds a main stack to its limit, the entry's deep frames would
// end the process with SIGSEGV otherwise.)
[[noreturn]] void EnterWithALowStackLimit(LPWSTR command_line) {
  rlimit limit;
  getrlimit(RLIMIT_STACK, &limit);
  limit.rlim_cur = 1 * kMiB;
  setrlimit(RLIMIT_STACK, &limit);
  const int result = CefRunWinMainWithPreferredStackSize(
      RecordingEntry, FakeInstance(), command_line, 1);
  const bool preferred = g_record.stack_size >= 8 * kMiB &&
                         g_record.used_deep_stack && g_record.on_main_thread;
  std::_Exit(result == 42 && preferred ? 0 : 1);
}

TEST_F(PreferredStackTest, LowStackLimitIsRaisedForTheEntry) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EnterWithALowStackLimit(command_line_),
              testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
