// Holds threads until all of them have arrived, so that what they do next
// overlaps. std::latch would do, but libstdc++ builds its wait on a pool of
// its own where the system has no futex, and there (MinGW's, under Wine)
// a waiter can miss its wake-up and a test hangs.

#ifndef TESSERA_TESTS_RUNTIME_START_GATE_H_
#define TESSERA_TESTS_RUNTIME_START_GATE_H_

#include <condition_variable>
#include <mutex>

class StartGate {
 public:
  explicit StartGate(int expected) : waiting_for_(expected) {}
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  void ArriveAndWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (--waiting_for_ == 0) {
      opened_.notify_all();
      return;
    }
    opened_.wait(lock, [this] { return waiting_for_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  int waiting_for_;
};

#endif  // TESSERA_TESTS_RUNTIME_START_GATE_H_
