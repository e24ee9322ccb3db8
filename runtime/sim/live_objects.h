// Counts the runtime objects that the engine hands out, per kind, so that
// shutdown can tell which of them someone still holds.

#ifndef TESSERA_RUNTIME_SIM_LIVE_OBJECTS_H_
#define TESSERA_RUNTIME_SIM_LIVE_OBJECTS_H_

#include <string>
#include <vector>

namespace sim {

enum class ObjectKind {
  kBrowser,
  kFrame,
  kRequest,
  kResponse,
  kMenuModel,
  kContextMenuParams,
  kBrowserView,
  kWindow,
  kCallback,
  kCount,
};

// Objects may die on any thread, so the counts are atomic.
class LiveObjects {
 public:
  static void Add(ObjectKind kind);
  static void Remove(ObjectKind kind);
  // "Browser x1", ... for every kind with objects alive, in kind order.
  static std::vector<std::string> Describe();
};

// Registers an object of `kKind` for as long as it exists; derive from it.
template <ObjectKind kKind>
class Tracked {
 public:
  Tracked() { LiveObjects::Add(kKind); }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  ~Tracked() { LiveObjects::Remove(kKind); }
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_LIVE_OBJECTS_H_
