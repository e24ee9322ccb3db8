// One answer to something the runtime asked a client, from any thread. The
// first of the client's calls counts; an answer never given counts as
// `if_dropped`, since whatever waits on it would otherwise wait for good.

#ifndef TESSERA_RUNTIME_CORE_ONCE_ANSWER_H_
#define TESSERA_RUNTIME_CORE_ONCE_ANSWER_H_

#include <functional>
#include <mutex>
#include <utility>

namespace core {

template <typename T>
class OnceAnswer {
 public:
  OnceAnswer(std::function<void(T)> answer, T if_dropped)
      : answer_(std::move(answer)), if_dropped_(std::move(if_dropped)) {}
  ~OnceAnswer() { Give(std::move(if_dropped_)); }
  OnceAnswer(const OnceAnswer&) = delete;
  OnceAnswer& operator=(const OnceAnswer&) = delete;

  // The client did not take the question: nothing is to be answered.
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = nullptr;
  }

  // Runs the answer on the calling thread, outside the lock, so that the
  // answer may release what holds this.
  void Give(T value) {
    std::function<void(T)> answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      answer.swap(answer_);
    }
    if (answer)
      answer(std::move(value));
  }

 private:
  std::mutex mutex_;
  std::function<void(T)> answer_;
  T if_dropped_;
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_ONCE_ANSWER_H_
