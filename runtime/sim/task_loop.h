// The engine's two threads: the UI thread, which is whichever thread
// initialised the runtime and runs its tasks inside the message loop, and
// the runtime's IO thread for resource requests (cef_runtime::WorkerThread,
// with its rule for the end). The loop is idle when no UI task is queued and
// no IO task is pending; an IO task counts as pending until it has run, so
// the results it posts back to the UI thread are queued before the loop can
// look idle.

#ifndef TESSERA_RUNTIME_SIM_TASK_LOOP_H_
#define TESSERA_RUNTIME_SIM_TASK_LOOP_H_

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "runtime/common/worker_thread.h"

namespace sim {

class TaskLoop {
 public:
  using Task = std::function<void()>;
  enum class IdleAction { kContinue, kStop };

  static TaskLoop& Get();

  // Makes the calling thread the UI thread and starts the IO thread.
  void Start();
  // Stops the IO thread, which first runs the tasks already posted to it,
  // then drops every queued UI task on the calling thread.
  void Stop();

  bool OnUiThread() const;

  // Any thread; tasks posted while the loop is stopped are dropped, and so
  // are IO tasks posted once Stop began. An IO task must hand every
  // reference it holds over to the UI tasks it posts, so that runtime
  // objects are released on the UI thread.
  void PostUi(Task task);
  void PostIo(Task task);

  // Runs UI tasks until Quit. Whenever the loop is idle it asks `on_idle`,
  // which either made progress (kContinue) or ends the loop (kStop).
  void Run(const std::function<IdleAction()>& on_idle);
  // Any thread. Ends a running loop after its current task; without a
  // running loop it has no effect.
  void Quit();
  // Runs UI tasks, waiting for the IO thread where needed, until idle.
  void RunUntilIdle();

 private:
  TaskLoop();

  void OnIoTaskDone();
  // Waits until a UI task is queued, the loop is idle or `stop_waiting`
  // holds; returns the task, or an empty one when there was none.
  Task NextUiTask(const std::function<bool()>& stop_waiting);

  mutable std::mutex mutex_;
  std::condition_variable ui_wakeup_;
  std::deque<Task> ui_tasks_;
  bool started_ = false;
  bool running_ = false;
  bool quit_ = false;
  std::thread::id ui_thread_id_;
  // Its lock is taken under `mutex_`, never the other way round.
  cef_runtime::WorkerThread io_;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_TASK_LOOP_H_
