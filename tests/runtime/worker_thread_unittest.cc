/*
 * Checks a thread that runs posted tasks: the order they keep, which posts are accepted around
 * Start and Stop, and when a task's captures are destroyed. Tasks mostly write to plain locals
 * that the test reads after Stop, relying on Stop to return only once the accepted tasks have run.
 * Where a test must reach a known point sooner, StartGate or Signal holds one thread for another,
 * and Record takes entries from both under a lock. WithCapture makes the destruction of a task
 * visible, so tests can see its moment and its thread.
 */
#include "runtime/common/worker_thread.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "tests/runtime/start_gate.h"

namespace {

using cef_runtime::WorkerThread;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What happened, in order, on whichever thread.
class Record {
 public:
  void Add(std::string what) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(what));
  }
  std::vector<std::string> Entries() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The copy is made while the lock is held, so the caller can read it while others still add.
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

// Set once by one thread, waited for by another.
class Signal {
 public:
  void Set() {
    {
      // Setting the flag under the lock keeps it from changing between the waiter's check and its
      // sleep, where the notification would be lost.
      std::lock_guard<std::mutex> lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once when Set came first, and goes back to sleep after a spurious wake-up.
    changed_.wait(lock, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

// Runs `on_destroyed` when the task holding it is destroyed.
class OnDestroyed {
 public:
  explicit OnDestroyed(std::function<void()> on_destroyed)
      : on_destroyed_(std::move(on_destroyed)) {}
  OnDestroyed(const OnDestroyed&) = delete;
  OnDestroyed& operator=(const OnDestroyed&) = delete;
  ~OnDestroyed() { on_destroyed_(); }

 private:
  std::function<void()> on_destroyed_;
};

// A task whose captures, when destroyed, call `on_destroyed`.
WorkerThread::Task WithCapture(std::function<void()> run,
                               std::function<void()> on_destroyed) {
  // OnDestroyed cannot be copied, but a shared pointer to it can. Copies of the task share one
  // object, so the callback runs once, when the last of them goes.
  auto capture = std::make_shared<OnDestroyed>(std::move(on_destroyed));
  return [run = std::move(run), capture = std::move(capture)] { run(); };
}

TEST(WorkerThreadTest, RunsTasksOnItsThreadInTheOrderPosted) {
  WorkerThread worker;
  worker.Start();
  std::vector<int> ran;
  std::vector<bool> on_thread;
  for (int i = 0; i < 5; ++i) {
    // The index is captured by value because the task may run after the loop has moved on.
    EXPECT_TRUE(worker.Post([&, i] {
      ran.push_back(i);
      on_thread.push_back(worker.OnThread());
    }));
  }
  EXPECT_FALSE(worker.OnThread());
  worker.Stop();
  EXPECT_THAT(ran, ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(on_thread, ElementsAre(true, true, true, true, true));
}

TEST(WorkerThreadTest, KeepsEachPostingThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kTasksEach = 50;
  WorkerThread worker;
  worker.Start();
  // One list per posting thread, since the order between threads is left open. Only the worker
  // writes to them, so they need no lock.
  std::vector<std::vector<int>> ran(kThreads);
  StartGate gate(kThreads);
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      gate.ArriveAndWait();
      for (int i = 0; i < kTasksEach; ++i)
        worker.Post([&, t, i] { ran[t].push_back(i); });
    });
  }
  // Joined before Stop, because a post that came after it would be dropped and leave a list short
  // of its 50 entries.
  for (std::thread& poster : posters)
    poster.join();
  worker.Stop();
  std::vector<int> expected(kTasksEach);
  for (int i = 0; i < kTasksEach; ++i)
    expected[i] = i;
  for (int t = 0; t < kThreads; ++t)
    EXPECT_THAT(ran[t], ElementsAreArray(expected)) << "thread " << t;
}

TEST(WorkerThreadTest, ATaskPostedFromATaskRunsAfterThoseAlreadyQueued) {
  WorkerThread worker;
  worker.Start();
  std::vector<std::string> ran;
  // Two arrivals open it: the worker's first task and this thread, once it has queued the rest.
  StartGate queued(2);
  worker.Post([&] { queued.ArriveAndWait(); });
  worker.Post([&] {
    ran.push_back("first");
    worker.Post([&] { ran.push_back("posted by first"); });
  });
  worker.Post([&] { ran.push_back("second"); });
  // The worker was held until both were queued.
  queued.ArriveAndWait();
  Signal done;
  // One post is not enough: it could be queued before "first" has made its own. The outer task
  // runs after "first", so the inner one lands behind "posted by first", and done means that has
  // run. Stopping sooner could refuse the nested post.
  worker.Post([&] { worker.Post([&] { done.Set(); }); });
  done.Wait();
  worker.Stop();
  EXPECT_THAT(ran, ElementsAre("first", "second", "posted by first"));
}

TEST(WorkerThreadTest, StopRunsWhatWasPostedBeforeItAndDropsWhatCameAfter) {
  WorkerThread worker;
  worker.Start();
  std::vector<int> ran;
  int accepted_while_running = 0;
  int ran_while_stopping = 0;
  // Holds the worker until Stop has begun, which it sees as its first
  // refused post; what it got in before that was posted before Stop.
  worker.Post([&] {
    // Ends only because Stop refuses posts while this task is still running. Both counters change
    // on the worker alone: if 7 posts get in before the refusal, Stop must still run those 7, and
    // both end at 7.
    while (worker.Post([&] { ++ran_while_stopping; })) {
      ++accepted_while_running;
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 3; ++i)
    worker.Post([&, i] { ran.push_back(i); });
  worker.Stop();
  EXPECT_THAT(ran, ElementsAre(0, 1, 2));
  EXPECT_EQ(ran_while_stopping, accepted_while_running);
  EXPECT_FALSE(worker.HasPending());
}

TEST(WorkerThreadTest, PostOutsideStartAndStopDropsTheTaskOnThePostingThread) {
  struct Case {
    const char* name;
    std::function<void(WorkerThread&)> before_post;
  };
  const Case cases[] = {
      {"never started", [](WorkerThread&) {}},
      {"stopped",
       [](WorkerThread& worker) {
         worker.Start();
         worker.Stop();
       }},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    WorkerThread worker;
    test_case.before_post(worker);
    bool ran = false;
    // A default id matches no running thread, so the check below also fails if the task is not
    // destroyed by the time Post returns.
    std::thread::id destroyed_on;
    EXPECT_FALSE(worker.Post(
        WithCapture([&] { ran = true; },
                    [&] { destroyed_on = std::this_thread::get_id(); })));
    EXPECT_EQ(destroyed_on, std::this_thread::get_id());
    EXPECT_FALSE(worker.HasPending());
    // Nor does a later start run it.
    worker.Start();
    // A task kept in the queue by the refused post would run during this start and stop and set
    // the flag.
    worker.Stop();
    EXPECT_FALSE(ran);
  }
}

TEST(WorkerThreadTest, CapturesAreDestroyedOutsideTheLock) {
  WorkerThread worker;
  worker.Start();
  Record record;
  Signal reposted_ran;
  // Destroyed on the worker after running: posting from the destructor
  // takes the worker's lock.
  worker.Post(WithCapture([&] { record.Add("ran"); },
                          [&] {
                            record.Add("destroyed on worker");
                            // If the worker destroyed the task with its lock held, this would take
                            // the lock again on the same thread, and the signal below would not be
                            // set.
                            worker.Post([&] {
                              record.Add("posted by the destructor");
                              reposted_ran.Set();
                            });
                          }));
  // Waits before stopping, or the destructor's post could come too late and be refused.
  reposted_ran.Wait();
  worker.Stop();
  // Dropped after Stop: the destructor's own post is dropped in turn.
  bool reposted = true;
  worker.Post(WithCapture([] {},
                          [&] {
                            record.Add("dropped");
                            reposted = worker.Post([] {});
                          }));
  EXPECT_FALSE(reposted);
  EXPECT_THAT(record.Entries(),
              ElementsAre("ran", "destroyed on worker",
                          "posted by the destructor", "dropped"));
}

TEST(WorkerThreadTest, ATaskIsPendingUntilItsCapturesAreGone) {
  Record record;
  std::mutex mutex;
  std::condition_variable task_done;
  WorkerThread worker([&] {
    record.Add(std::string("done, pending: ") +
               (worker.HasPending() ? "yes" : "no"));
    { std::lock_guard<std::mutex> lock(mutex); }
    // The empty lock above closes a gap: a waiter that still saw the task pending holds the mutex
    // until it sleeps, so this notification reaches it.
    task_done.notify_all();
  });
  worker.Start();
  std::vector<std::string> delivered;
  worker.Post(WithCapture(
      [&] {
        std::lock_guard<std::mutex> lock(mutex);
        delivered.push_back("result");
      },
      [&] {
        record.Add(std::string("destroyed, pending: ") +
                   (worker.HasPending() ? "yes" : "no"));
      }));
  {
    // How the sim's UI loop waits for the worker to be idle: once nothing is
    // pending, what the task handed over is there.
    std::unique_lock<std::mutex> lock(mutex);
    task_done.wait(lock, [&] { return !worker.HasPending(); });
    EXPECT_THAT(delivered, ElementsAre("result"));
  }
  // The task stops being pending before the callback adds its entry, so the wait above can end
  // first. Stop lets the callback finish before the entries are read.
  worker.Stop();
  EXPECT_THAT(record.Entries(),
              ElementsAre("destroyed, pending: yes", "done, pending: no"));
}

}  // namespace
