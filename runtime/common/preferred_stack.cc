#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "include/cef_api_hash.h"
#include "include/cef_app.h"

namespace {

// The stack that Chromium gives its browser main thread. The executable
// reserves only 512 KiB for its own main thread, too little for the
// runtime's deep call chains. The entry still runs on the calling thread,
// which stays the runtime's UI thread: only its stack changes.
constexpr size_t kPreferredStackSize = 8 * 1024 * 1024;

// A runtime of another interface version cannot run this program: a failed
// start, not a run that went well.
constexpr int kInterfaceMismatchExitCode = 1;

thread_local bool on_preferred_stack = false;

struct EntryCall {
  wWinMainPtr entry;
  HINSTANCE instance;
  LPWSTR command_line;
  int show_command;
  int result = 0;
#if defined(_WIN32)
  void* caller_fiber = nullptr;
#endif
};

void RunEntry(EntryCall& call) {
  on_preferred_stack = true;
  call.result =
      call.entry(call.instance, nullptr, call.command_line, call.show_command);
  on_preferred_stack = false;
}

#if defined(_WIN32)

void CALLBACK RunEntryOnFiber(void* data) {
  auto* call = static_cast<EntryCall*>(data);
  RunEntry(*call);
  // A fiber's routine must never return: that would end the thread.
  SwitchToFiber(call->caller_fiber);
}

// Windows fixes a thread's stack when it starts, so the entry runs on a
// fiber of the preferred size, on this same thread.
void RunWithPreferredStack(EntryCall& call) {
  void* caller = ConvertThreadToFiber(nullptr);
  const bool converted = caller != nullptr;
  if (!converted && GetLastError() == ERROR_ALREADY_FIBER)
    caller = GetCurrentFiber();
  void* fiber =
      caller ? CreateFiberEx(0, kPreferredStackSize, 0, RunEntryOnFiber, &call)
             : nullptr;
  if (fiber) {
    call.caller_fiber = caller;
    SwitchToFiber(fiber);
    DeleteFiber(fiber);
  } else {
    // A smaller stack is better than no start at all.
    RunEntry(call);
  }
  if (converted)
    ConvertFiberToThread();
}

#else

// Linux grows a process's main stack on demand up to the stack limit, so
// the calling thread gets the preferred size by raising a lower soft limit
// where the hard limit allows. The kernel keeps at least 128 MiB free below
// the main stack whatever the limit was at start, so the stack can grow
// into it. Another thread's stack is fixed at its start; it runs the entry
// with what it has.
void RunWithPreferredStack(EntryCall& call) {
  rlimit limit;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < kPreferredStackSize &&
      (limit.rlim_max == RLIM_INFINITY ||
       limit.rlim_max >= kPreferredStackSize)) {
    limit.rlim_cur = kPreferredStackSize;
    setrlimit(RLIMIT_STACK, &limit);
  }
  RunEntry(call);
}

#endif

}  // namespace

int CefRunWinMainWithPreferredStackSize(wWinMainPtr entry,
                                        HINSTANCE instance,
                                        LPWSTR command_line,
                                        int show_command) {
  // Any other runtime call could go wrong against another interface version,
  // its logging included: the record is written here, in its format.
  if (const char* runtime_hash = cef_api_hash(0);
      std::strcmp(runtime_hash, CEF_API_HASH_PLATFORM) != 0) {
    std::fprintf(stderr,
                 "[ERROR:preferred_stack.cc(%d)] the runtime library's "
                 "interface version %s differs from %s, which this program "
                 "was built against\n",
                 __LINE__, runtime_hash, CEF_API_HASH_PLATFORM);
    return kInterfaceMismatchExitCode;
  }
  if (on_preferred_stack)
    return -1;

  EntryCall call{entry, instance, command_line, show_command};
  RunWithPreferredStack(call);
  return call.result;
}
