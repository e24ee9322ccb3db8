#include "runtime/sim/task_loop.h"

#include <utility>

namespace sim {

TaskLoop::TaskLoop() : io_([this] { OnIoTaskDone(); }) {}

TaskLoop& TaskLoop::Get() {
  static TaskLoop* const loop = new TaskLoop();
  return *loop;
}

void TaskLoop::Start() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ui_thread_id_ = std::this_thread::get_id();
    started_ = true;
  }
  io_.Start();
}

void TaskLoop::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_)
      return;
  }
  // Without `mutex_` held: the IO tasks still run and post to the UI thread.
  io_.Stop();

  std::deque<Task> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
    running_ = false;
    quit_ = false;
    dropped.swap(ui_tasks_);
  }
  // Destroyed outside the lock: releasing what they hold may post again,
  // which is dropped now that the loop is stopped.
}

bool TaskLoop::OnUiThread() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_ && std::this_thread::get_id() == ui_thread_id_;
}

void TaskLoop::PostUi(Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_)
      return;
    ui_tasks_.push_back(std::move(task));
  }
  ui_wakeup_.notify_all();
}

void TaskLoop::PostIo(Task task) {
  io_.Post(std::move(task));
}

void TaskLoop::Run(const std::function<IdleAction()>& on_idle) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = true;
    quit_ = false;
  }
  for (;;) {
    if (Task task = NextUiTask([this] { return quit_; })) {
      task();
      continue;
    }
    bool quit;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit = quit_;
    }
    if (quit || on_idle() == IdleAction::kStop)
      break;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = false;
  quit_ = false;
}

void TaskLoop::Quit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_)
      return;
    quit_ = true;
  }
  ui_wakeup_.notify_all();
}

void TaskLoop::RunUntilIdle() {
  while (Task task = NextUiTask([] { return false; }))
    task();
}

TaskLoop::Task TaskLoop::NextUiTask(const std::function<bool()>& stop_waiting) {
  std::unique_lock<std::mutex> lock(mutex_);
  ui_wakeup_.wait(lock, [&] {
    return stop_waiting() || !ui_tasks_.empty() || !io_.HasPending();
  });
  if (stop_waiting() || ui_tasks_.empty())
    return nullptr;
  Task task = std::move(ui_tasks_.front());
  ui_tasks_.pop_front();
  return task;
}

void TaskLoop::OnIoTaskDone() {
  // Taking the lock orders this with a UI thread between its look at the
  // IO thread and its wait, so that the wake-up is not lost.
  { std::lock_guard<std::mutex> lock(mutex_); }
  ui_wakeup_.notify_all();
}

}  // namespace sim
