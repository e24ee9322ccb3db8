// The runtime's IO thread: the client's resource-request handlers are called
// here, never on the UI thread. Stop runs the tasks already posted; what is
// posted once it began is dropped (runtime/common/worker_thread.h).

#ifndef TESSERA_RUNTIME_WEBKIT_IO_THREAD_H_
#define TESSERA_RUNTIME_WEBKIT_IO_THREAD_H_

#include "runtime/common/worker_thread.h"

namespace wk {

class IoThread {
 public:
  IoThread() = delete;

  static cef_runtime::WorkerThread& Get() {
    static cef_runtime::WorkerThread* const thread =
        new cef_runtime::WorkerThread();
    return *thread;
  }
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_IO_THREAD_H_
