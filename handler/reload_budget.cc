/*
 * Limits how many times each browser may act within a sliding time window.
 */
#include "handler/reload_budget.h"

ReloadBudget::ReloadBudget(size_t limit, Clock::duration window)
    : limit_(limit), window_(window) {}

bool ReloadBudget::Take(int browser_id, Clock::time_point now) {
  std::deque<Clock::time_point>& taken = taken_[browser_id];
  // With a limit of 2 and a window of 10 s, takes at 0 s and 4 s refuse one at 9 s but allow one
  // at 10 s.
  while (!taken.empty() && now - taken.front() >= window_)
    taken.pop_front();
  if (taken.size() >= limit_)
    return false;
  // Only granted takes are recorded, so refused attempts do not lengthen the wait.
  taken.push_back(now);
  return true;
}

void ReloadBudget::Forget(int browser_id) {
  taken_.erase(browser_id);
}
