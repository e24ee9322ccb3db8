/*
 * Runs posted tasks one at a time, in posting order, on a single thread that sleeps on wake_ while
 * the queue is empty; mutex_ guards the queue and stopping_.
 */
#include "runtime/webkit/io_thread.h"

#include <utility>

namespace wk {

IoThread& IoThread::Get() {
  // Never deleted, as destroying a std::thread that is still joinable would end the process.
  static IoThread* const thread = new IoThread();
  return *thread;
}

void IoThread::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_.joinable())
    return;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

void IoThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable())
      return;
    stopping_ = true;
  }
  wake_.notify_one();
  // Joined without the lock, which Run needs to finish. A task must not call Stop: the thread
  // would join itself.
  thread_.join();
}

void IoThread::Post(Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

bool IoThread::OnIoThread() const {
  return std::this_thread::get_id() == thread_.get_id();
}

void IoThread::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    // An empty queue here means stopping_ is set, so tasks already queued run first.
    if (tasks_.empty())
      return;
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    // The task's captures go before the lock is taken again, so that no
    // destructor runs under it.
    task = nullptr;
    lock.lock();
  }
}

}  // namespace wk
