// What the message loop does when it goes idle: the next step a test queued,
// else the simulated user closing windows (TESSERA_SIM_AUTOCLOSE=1), else it
// gives up with a "stalled" failure so that no test waits forever.

#ifndef TESSERA_RUNTIME_SIM_IDLE_STEPS_H_
#define TESSERA_RUNTIME_SIM_IDLE_STEPS_H_

#include <deque>
#include <functional>
#include <set>

#include "runtime/sim/task_loop.h"

namespace sim {

class IdleSteps {
 public:
  static IdleSteps& Get();

  void Add(std::function<void()> step);
  // UI thread, called by the loop whenever it is idle.
  TaskLoop::IdleAction OnIdle();

  bool stalled() const { return stalled_; }
  // Drops the steps not run yet, as the runtime shuts down.
  void DropSteps();
  // Forgets the stall as well.
  void Reset();

 private:
  IdleSteps() = default;

  // Asks every open window that was not asked before to close; false when
  // there was none to ask.
  bool CloseWindowsForUser();

  std::deque<std::function<void()>> steps_;
  std::set<int> windows_asked_to_close_;
  bool stalled_ = false;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_IDLE_STEPS_H_
