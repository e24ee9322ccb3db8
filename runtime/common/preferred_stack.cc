#include <pthread.h>

#include <cstddef>
#include <cstring>

#include "include/cef_api_hash.h"
#include "include/cef_app.h"

namespace {

// The stack that Chromium gives its browser main thread. The executable
// reserves only 512 KiB for its own main thread, too little for the
// runtime's deep call chains, so the whole process runs on a thread of this
// size instead.
constexpr size_t kPreferredStackSize = 8 * 1024 * 1024;

thread_local bool on_preferred_stack = false;

struct EntryCall {
  wWinMainPtr entry;
  HINSTANCE instance;
  LPWSTR command_line;
  int show_command;
  int result = 0;
};

void* RunEntry(void* data) {
  auto* call = static_cast<EntryCall*>(data);
  on_preferred_stack = true;
  call->result = call->entry(call->instance, nullptr, call->command_line,
                             call->show_command);
  on_preferred_stack = false;
  return nullptr;
}

bool StartOnPreferredStack(EntryCall* call, pthread_t* thread) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0)
    return false;
  const bool started =
      pthread_attr_setstacksize(&attributes, kPreferredStackSize) == 0 &&
      pthread_create(thread, &attributes, RunEntry, call) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

int CefRunWinMainWithPreferredStackSize(wWinMainPtr entry,
                                        HINSTANCE instance,
                                        LPWSTR command_line,
                                        int show_command) {
  // Any other runtime call could go wrong against another interface version.
  if (std::strcmp(cef_api_hash(0), CEF_API_HASH_PLATFORM) != 0)
    return 0;
  if (on_preferred_stack)
    return -1;

  EntryCall call{entry, instance, command_line, show_command};
  pthread_t thread;
  if (StartOnPreferredStack(&call, &thread)) {
    pthread_join(thread, nullptr);
  } else {
    // A smaller stack is better than no start at all.
    RunEntry(&call);
  }
  return call.result;
}
