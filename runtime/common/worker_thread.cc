#include "runtime/common/worker_thread.h"

#include <utility>

namespace cef_runtime {

WorkerThread::WorkerThread(Task on_task_done)
    : on_task_done_(std::move(on_task_done)) {}

WorkerThread::~WorkerThread() {
  Stop();
}

void WorkerThread::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_ != State::kStopped)
    return;
  state_ = State::kRunning;
  thread_ = std::thread(&WorkerThread::Main, this);
  thread_id_ = thread_.get_id();
}

void WorkerThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::kRunning)
      return;
    state_ = State::kStopping;
  }
  wake_.notify_all();
  // Only Start writes `thread_`, and only once the state is back to stopped.
  thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = State::kStopped;
  thread_id_ = std::thread::id();
}

bool WorkerThread::Post(Task task) {
  if (!task)
    return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::kRunning)
      return false;  // `task` goes on return, after the lock.
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
  return true;
}

bool WorkerThread::OnThread() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::this_thread::get_id() == thread_id_;
}

bool WorkerThread::HasPending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_task_ || !tasks_.empty();
}

void WorkerThread::Main() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(
        lock, [this] { return !tasks_.empty() || state_ == State::kStopping; });
    // Stopping ends the thread only once the queue is empty: what was
    // posted before Stop runs.
    if (tasks_.empty())
      return;
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    running_task_ = true;
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
    running_task_ = false;
    if (on_task_done_) {
      lock.unlock();
      on_task_done_();
      lock.lock();
    }
  }
}

}  // namespace cef_runtime
