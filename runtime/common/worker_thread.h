// A thread of its own that runs posted tasks one at a time, in the order
// they were posted: the runtime's IO thread, where the client's
// resource-request handlers are called, on every engine.
//
// The one rule for the end: Stop runs every task posted before Stop began
// and then ends the thread. A task posted once Stop has begun, or while the
// thread is not started, is dropped: Post returns false and destroys it on
// the posting thread. A resource load already handed over thus gets its
// answer; nothing new starts on a thread that is going away, and Stop never
// waits on work that keeps posting more.

#ifndef TESSERA_RUNTIME_COMMON_WORKER_THREAD_H_
#define TESSERA_RUNTIME_COMMON_WORKER_THREAD_H_

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace cef_runtime {

class WorkerThread {
 public:
  using Task = std::function<void()>;

  // `on_task_done` is called on the worker after each task has run and its
  // captures are destroyed, with no lock held; it lets a thread that waits
  // on HasPending wake up.
  explicit WorkerThread(Task on_task_done = nullptr);
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread();

  // Starts the thread; has no effect while it runs.
  void Start();
  // Runs the tasks already posted, then joins the thread. Never from a task
  // or from `on_task_done`: the thread would wait on itself.
  void Stop();

  // Any thread. Runs `task` after every task posted before it, or drops it
  // (see above) and returns false. A task's captures are destroyed outside
  // any lock, so a destructor may post again.
  bool Post(Task task);

  bool OnThread() const;
  // Whether a task is queued or running. A task counts until it has run and
  // its captures are gone, so what it posted elsewhere is there before this
  // turns false.
  bool HasPending() const;

 private:
  enum class State { kStopped, kRunning, kStopping };

  void Main();

  const Task on_task_done_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  bool running_task_ = false;
  State state_ = State::kStopped;
  std::thread thread_;
  std::thread::id thread_id_;
};

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_WORKER_THREAD_H_
