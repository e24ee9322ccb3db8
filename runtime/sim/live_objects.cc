/*
 * Keeps one atomic counter per object kind, which Tracked raises in its constructor and lowers in
 * its destructor, and turns the counters that are not zero into text.
 */
#include "runtime/sim/live_objects.h"

#include <array>
#include <atomic>

namespace sim {

namespace {

constexpr size_t kKindCount = static_cast<size_t>(ObjectKind::kCount);

// Indexed by ObjectKind, so the order must follow the enum. A kind added there without a name here
// would leave a null pointer for Describe to read.
constexpr std::array<const char*, kKindCount> kKindNames = {
    "Browser",           "Frame",       "Request", "Response", "MenuModel",
    "ContextMenuParams", "BrowserView", "Window",  "Callback",
};

std::array<std::atomic<int>, kKindCount>& Counts() {
  static std::array<std::atomic<int>, kKindCount> counts{};
  return counts;
}

std::atomic<int>& CountOf(ObjectKind kind) {
  return Counts()[static_cast<size_t>(kind)];
}

}  // namespace

void LiveObjects::Add(ObjectKind kind) {
  // Relaxed order is enough, as the counter guards no other data.
  CountOf(kind).fetch_add(1, std::memory_order_relaxed);
}

void LiveObjects::Remove(ObjectKind kind) {
  CountOf(kind).fetch_sub(1, std::memory_order_relaxed);
}

std::vector<std::string> LiveObjects::Describe() {
  std::vector<std::string> alive;
  for (size_t i = 0; i < kKindCount; ++i) {
    const int count = Counts()[i].load(std::memory_order_relaxed);
    if (count != 0)
      alive.push_back(std::string(kKindNames[i]) + " x" +
                      std::to_string(count));
  }
  return alive;
}

}  // namespace sim
