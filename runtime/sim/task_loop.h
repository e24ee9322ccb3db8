// The engine's two threads: the UI thread, which is whichever thread
// initialised the runtime and runs its tasks inside the message loop, and a
// real IO thread for resource requests. The loop is idle when no UI task is
// queued and no IO task is pending; an IO task counts as pending until it
// has run, so the results it posts back to the UI thread are queued before
// the loop can look idle.

#ifndef TESSERA_RUNTIME_SIM_TASK_LOOP_H_
#define TESSERA_RUNTIME_SIM_TASK_LOOP_H_

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sim {

class TaskLoop {
 public:
  using Task = std::function<void()>;
  enum class IdleAction { kContinue, kStop };

  static TaskLoop& Get();

  // Makes the calling thread the UI thread and starts the IO thread.
  void Start();
  // Joins the IO thread and drops every queued task on the calling thread.
  void Stop();

  bool OnUiThread() const;

  // Any thread; tasks posted while the loop is stopped are dropped. An IO
  // task must hand every reference it holds over to the UI tasks it posts,
  // so that runtime objects are released on the UI thread.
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
  TaskLoop() = default;

  void IoMain();
  // Waits until a UI task is queued, the loop is idle or `stop_waiting`
  // holds; returns the task, or an empty one when there was none.
  Task NextUiTask(const std::function<bool()>& stop_waiting);

  mutable std::mutex mutex_;
  std::condition_variable ui_wakeup_;
  std::condition_variable io_wakeup_;
  std::deque<Task> ui_tasks_;
  std::deque<Task> io_tasks_;
  int io_pending_ = 0;
  bool started_ = false;
  bool stopping_ = false;
  bool running_ = false;
  bool quit_ = false;
  std::thread io_thread_;
  std::thread::id ui_thread_id_;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_TASK_LOOP_H_
