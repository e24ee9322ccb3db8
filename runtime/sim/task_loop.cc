#include "runtime/sim/task_loop.h"

#include <utility>

namespace sim {

TaskLoop& TaskLoop::Get() {
  static TaskLoop* const loop = new TaskLoop();
  return *loop;
}

void TaskLoop::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  ui_thread_id_ = std::this_thread::get_id();
  started_ = true;
  stopping_ = false;
  io_thread_ = std::thread(&TaskLoop::IoMain, this);
}

void TaskLoop::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_)
      return;
    stopping_ = true;
  }
  io_wakeup_.notify_all();
  io_thread_.join();

  std::deque<Task> dropped_ui;
  std::deque<Task> dropped_io;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
    running_ = false;
    quit_ = false;
    io_pending_ = 0;
    dropped_ui.swap(ui_tasks_);
    dropped_io.swap(io_tasks_);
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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_ || stopping_)
      return;
    io_tasks_.push_back(std::move(task));
    ++io_pending_;
  }
  io_wakeup_.notify_one();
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
    return stop_waiting() || !ui_tasks_.empty() || io_pending_ == 0;
  });
  if (stop_waiting() || ui_tasks_.empty())
    return nullptr;
  Task task = std::move(ui_tasks_.front());
  ui_tasks_.pop_front();
  return task;
}

void TaskLoop::IoMain() {
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      io_wakeup_.wait(lock, [this] { return stopping_ || !io_tasks_.empty(); });
      if (stopping_)
        return;
      task = std::move(io_tasks_.front());
      io_tasks_.pop_front();
    }
    task();
    task = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --io_pending_;
    }
    ui_wakeup_.notify_all();
  }
}

}  // namespace sim
