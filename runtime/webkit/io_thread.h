// The runtime's IO thread: the client's resource-request handlers are called
// here, never on the UI thread.

#ifndef TESSERA_RUNTIME_WEBKIT_IO_THREAD_H_
#define TESSERA_RUNTIME_WEBKIT_IO_THREAD_H_

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace wk {

class IoThread {
 public:
  using Task = std::function<void()>;

  static IoThread& Get();

  void Start();
  // Runs the tasks already posted, then ends the thread.
  void Stop();
  // Runs `task` on the IO thread after every task posted before it.
  void Post(Task task);
  bool OnIoThread() const;

 private:
  IoThread() = default;

  void Run();

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_IO_THREAD_H_
