#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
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
};

EntryRecord g_record;

size_t CurrentThreadStackSize() {
#if defined(_WIN32)
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return high - low;
#else
  pthread_attr_t attributes;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
  }
  return size;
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

// For a thread whose stack cannot grow much: records only what it is given.
int APIENTRY ShallowEntry(HINSTANCE instance,
                          HINSTANCE previous_instance,
                          LPWSTR command_line,
                          int show_command) {
  if (++g_record.calls > 1)
    return 99;
  g_record.thread = std::this_thread::get_id();
  g_record.nested_result = CefRunWinMainWithPreferredStackSize(
      ShallowEntry, instance, command_line, show_command);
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

TEST_F(PreferredStackTest, EntryRunsOnAThreadWithTheLargerStack) {
  const int result = CefRunWinMainWithPreferredStackSize(
      RecordingEntry, FakeInstance(), command_line_, SW_SHOWDEFAULT);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(g_record.calls, 1);
  EXPECT_NE(g_record.thread, std::this_thread::get_id());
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

// A Windows process cannot cap its own address space this way.
#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
// Leaves too little address space for another 8 MiB stack, makes the call
// and exits with 0 when the entry ran on this thread as it should.
[[noreturn]] void EnterWithoutRoomForAThread(LPWSTR command_line) {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = pages * sysconf(_SC_PAGESIZE) + 2 * kMiB;
  const rlimit address_space{limit, limit};
  setrlimit(RLIMIT_AS, &address_space);
  const int result = CefRunWinMainWithPreferredStackSize(
      ShallowEntry, FakeInstance(), command_line, 1);
  const bool on_caller = g_record.thread == std::this_thread::get_id();
  std::_Exit(result == 42 && on_caller && g_record.nested_result < 0 ? 0 : 1);
}

// Sanitizers reserve address space of their own, so the limit would stop
// them rather than the thread.
TEST_F(PreferredStackTest, EntryRunsOnTheCallingThreadWhenNoThreadStarts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EnterWithoutRoomForAThread(command_line_),
              testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
