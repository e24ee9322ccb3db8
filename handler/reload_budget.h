// How often a browser may reload a page whose process died: a page that
// brings its process down on every load must not keep the machine busy
// reloading it for ever.

#ifndef TESSERA_HANDLER_RELOAD_BUDGET_H_
#define TESSERA_HANDLER_RELOAD_BUDGET_H_

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>

class ReloadBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // At most `limit` reloads per browser within any span of `window`.
  ReloadBudget(size_t limit, Clock::duration window);

  // Spends one reload of `browser_id` at `now`; false when none is left.
  bool Take(int browser_id, Clock::time_point now);
  // The browser is gone.
  void Forget(int browser_id);

 private:
  const size_t limit_;
  const Clock::duration window_;
  // Per browser, the times of the reloads still inside the window, oldest
  // first.
  std::map<int, std::deque<Clock::time_point>> taken_;
};

#endif  // TESSERA_HANDLER_RELOAD_BUDGET_H_
