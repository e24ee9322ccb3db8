/*
 * Checks reference counting, first by direct calls, then through the smart pointer, and last with
 * several threads on one object. The test classes add one to an outside counter in their
 * destructors, which shows when an object dies and that it dies once. That counter has to outlive
 * the objects, so each test declares it before the pointers.
 */
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "include/cef_base.h"
#include "tests/runtime/start_gate.h"

namespace {

class Counted : public CefBaseRefCounted {
 public:
  explicit Counted(std::atomic<int>* destroyed) : destroyed_(destroyed) {}

 private:
  // Private, so outside code can't delete the object directly; it goes away through the release
  // code that the macro puts into the class.
  ~Counted() override { destroyed_->fetch_add(1); }

  std::atomic<int>* const destroyed_;

  IMPLEMENT_REFCOUNTING(Counted);
};

TEST(RefCountTest, CountsFromZeroAndDeletesAtTheLastRelease) {
  std::atomic<int> destroyed = 0;
  Counted* object = new Counted(&destroyed);
  // A new object has no references until someone takes one, so a raw pointer must be given a
  // reference before it is released.
  EXPECT_FALSE(object->HasAtLeastOneRef());
  EXPECT_FALSE(object->HasOneRef());
  object->AddRef();
  EXPECT_TRUE(object->HasOneRef());
  object->AddRef();
  EXPECT_FALSE(object->HasOneRef());
  EXPECT_TRUE(object->HasAtLeastOneRef());
  EXPECT_FALSE(object->Release());
  EXPECT_TRUE(object->HasOneRef());
  EXPECT_EQ(destroyed, 0);
  // True means that this call deleted the object; the pointer must not be used after it.
  EXPECT_TRUE(object->Release());
  EXPECT_EQ(destroyed, 1);
}

TEST(RefCountTest, RefPtrHoldsOneReferenceWhilePointing) {
  std::atomic<int> destroyed = 0;
  {
    CefRefPtr<Counted> first = new Counted(&destroyed);
    Counted* object = first.get();
    EXPECT_TRUE(object->HasOneRef());
    CefRefPtr<Counted> second = first;
    EXPECT_FALSE(object->HasOneRef());
    // Moving hands over the existing reference, so the count stays at two.
    CefRefPtr<Counted> moved = std::move(first);
    EXPECT_EQ(first.get(), nullptr);
    CefRefPtr<Counted>& alias = second;
    // Assignment to itself, by way of the alias, must not drop the reference it still needs.
    second = alias;
    CefRefPtr<CefBaseRefCounted> base = second;
    second = nullptr;
    moved = nullptr;
    // After `second` and `moved` let go, only `base` is left of the three holders.
    EXPECT_TRUE(object->HasOneRef());
    EXPECT_EQ(destroyed, 0);
    // Replacing the pointer releases the first object at once; the second dies at the end of the
    // scope.
    base = new Counted(&destroyed);
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 2);
}

// Virtual inheritance gives a class that joins both interfaces a single base, and with it a single
// count.
class InterfaceA : public virtual CefBaseRefCounted {};
class InterfaceB : public virtual CefBaseRefCounted {};

// Like a handler that implements several runtime interfaces.
class Both : public InterfaceA, public InterfaceB {
 public:
  explicit Both(std::atomic<int>* destroyed) : destroyed_(destroyed) {}

 private:
  ~Both() override { destroyed_->fetch_add(1); }

  std::atomic<int>* const destroyed_;

  IMPLEMENT_REFCOUNTING(Both);
};

TEST(RefCountTest, InterfacesOfOneObjectShareOneCount) {
  std::atomic<int> destroyed = 0;
  CefRefPtr<InterfaceA> a = new Both(&destroyed);
  // A cast from one interface to its sibling, which needs the run-time type of the whole object.
  CefRefPtr<InterfaceB> b = dynamic_cast<InterfaceB*>(a.get());
  EXPECT_FALSE(a->HasOneRef());
  a = nullptr;
  EXPECT_TRUE(b->HasOneRef());
  EXPECT_EQ(destroyed, 0);
  b = nullptr;
  EXPECT_EQ(destroyed, 1);
}

TEST(RefCountTest, CountingIsAtomicAcrossThreads) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 100000;
  std::atomic<int> destroyed = 0;
  CefRefPtr<Counted> held = new Counted(&destroyed);
  StartGate start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      start.ArriveAndWait();
      // Each round takes two references and drops two, so the count ends where it began unless an
      // update is lost.
      for (int i = 0; i < kRounds; ++i) {
        CefRefPtr<Counted> copy = held;
        held->AddRef();
        held->Release();
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_TRUE(held->HasOneRef());
  EXPECT_EQ(destroyed, 0);
  held = nullptr;
  EXPECT_EQ(destroyed, 1);
}

TEST(RefCountTest, LastReleaseOnAnyThreadDeletesOnce) {
  constexpr int kThreads = 4;
  constexpr int kObjects = 200;
  for (int round = 0; round < kObjects; ++round) {
    std::atomic<int> destroyed = 0;
    CefRefPtr<Counted> object = new Counted(&destroyed);
    // One place more than there are workers, because the main thread arrives at the gate too.
    StartGate start(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // Each worker owns a reference of its own; `mutable` lets it clear that captured copy.
      threads.emplace_back([&start, copy = object]() mutable {
        start.ArriveAndWait();
        copy = nullptr;
      });
    }
    // Dropped before the gate opens, so the last reference belongs to one of the workers,
    // whichever finishes last.
    object = nullptr;
    start.ArriveAndWait();
    for (std::thread& thread : threads)
      thread.join();
    ASSERT_EQ(destroyed, 1) << "round " << round;
  }
}

}  // namespace
