// The stop signals: the first calls the stop once, a second gets the
// handling the signal had before the watch (by default the end of the
// process by that signal), and without the watch the signals do what they
// did before.

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "gtest/gtest.h"
#include "platform/stop_signals.h"

namespace {

constexpr int kStopped = 7;
constexpr int kStillRunning = 3;
constexpr int kNothingStray = 5;
constexpr int kStrayByte = 6;

void ExitAsStopped() {
  _exit(kStopped);
}

void DoNothing() {}

std::atomic<int> g_stops{0};
std::atomic<int> g_earlier_handler_calls{0};

void CountStop() {
  ++g_stops;
}

void EarlierHandler(int signal_number) {
  ++g_earlier_handler_calls;
}

// A thread that writes slowly waits a while before each write, and says so
// as it starts: a watch's handler on it is held between reading the pipe's
// descriptor and writing to it.
thread_local bool g_write_slowly = false;
std::atomic<bool> g_slow_write_started{false};

}  // namespace

// Every write(2) of this program comes here, the watch's handler's among
// them.
extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (g_write_slowly) {
    g_slow_write_started = true;
    const timespec pause = {.tv_sec = 0, .tv_nsec = 20'000'000};
    nanosleep(&pause, nullptr);
  }
  return syscall(SYS_write, fd, data, size);
}

namespace {

// A handler of the program's own, there before the watch begins.
void InstallEarlierHandler(int signal_number) {
  struct sigaction action = {};
  action.sa_handler = EarlierHandler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

void WaitForTheStop() {
  while (g_stops.load() == 0)
    std::this_thread::yield();
}

// Ten times the stops, plus the calls of the earlier handler.
int Calls() {
  return 10 * g_stops.load() + g_earlier_handler_calls.load();
}

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.name;
}

class StopSignalsDeathTest : public testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(StopSignalsDeathTest, FirstSignalCallsTheStop) {
  const int signal_number = GetParam().signal;
  EXPECT_EXIT(
      {
        StopSignalWatch watch(&ExitAsStopped);
        raise(signal_number);
        // The stop runs on the watch's own thread.
        for (;;)
          pause();
      },
      testing::ExitedWithCode(kStopped), "");
}

TEST_P(StopSignalsDeathTest, SecondSignalEndsTheProcessByThatSignal) {
  const int signal_number = GetParam().signal;
  EXPECT_EXIT(
      {
        StopSignalWatch watch(&DoNothing);
        raise(signal_number);
        raise(signal_number);
        _exit(kStillRunning);
      },
      testing::KilledBySignal(signal_number), "");
}

TEST_P(StopSignalsDeathTest, SecondSignalGoesToTheHandlerFoundAtTheStart) {
  const int signal_number = GetParam().signal;
  EXPECT_EXIT(
      {
        InstallEarlierHandler(signal_number);
        {
          StopSignalWatch watch(&CountStop);
          raise(signal_number);
          // The earlier handler has run by the time this returns.
          raise(signal_number);
          WaitForTheStop();
        }
        // One stop, one call of the earlier handler, and nothing more once
        // the watch has let its thread go.
        _exit(Calls());
      },
      testing::ExitedWithCode(11), "");
}

TEST_P(StopSignalsDeathTest, WithoutTheWatchTheSignalDoesWhatItDidBefore) {
  const int signal_number = GetParam().signal;
  EXPECT_EXIT(
      {
        { StopSignalWatch watch(&ExitAsStopped); }
        raise(signal_number);
        _exit(kStillRunning);
      },
      testing::KilledBySignal(signal_number), "");
}

TEST_P(StopSignalsDeathTest, AfterTheWatchTheHandlerFoundAtTheStartIsBack) {
  const int signal_number = GetParam().signal;
  EXPECT_EXIT(
      {
        InstallEarlierHandler(signal_number);
        { StopSignalWatch watch(&CountStop); }
        raise(signal_number);
        _exit(Calls());
      },
      testing::ExitedWithCode(1), "");
}

// Watches come and go while another thread takes each watch's first
// signal, in a handler that is slow to write its byte, as if that thread had
// been interrupted between reading the pipe's descriptor and writing to it.
// Had the watch closed the pipe meanwhile, the byte would go to whatever
// file took the descriptor's number next: here, a pipe made for the purpose.
TEST_P(StopSignalsDeathTest, WatchGoesWhileItsSignalIsBeingTaken) {
  const int signal_number = GetParam().signal;
  EXPECT_EXIT(
      {
        std::atomic<int> turn{0};
        std::atomic<int> taken{0};
        std::atomic<bool> done{false};
        std::thread taker([&] {
          g_write_slowly = true;
          for (int i = 1; !done.load();) {
            if (turn.load() != i)
              continue;
            raise(signal_number);
            taken = i++;
          }
        });
        bool stray = false;
        for (int i = 1; i <= 20 && !stray; ++i) {
          {
            StopSignalWatch watch(&DoNothing);
            g_slow_write_started = false;
            turn = i;
            while (!g_slow_write_started.load())
              std::this_thread::yield();
          }
          int heir[2];
          if (pipe2(heir, O_CLOEXEC | O_NONBLOCK) != 0)
            _exit(kStillRunning);
          while (taken.load() != i)
            std::this_thread::yield();
          char byte;
          stray = read(heir[0], &byte, 1) == 1;
          close(heir[0]);
          close(heir[1]);
        }
        done = true;
        taker.join();
        _exit(stray ? kStrayByte : kNothingStray);
      },
      testing::ExitedWithCode(kNothingStray), "");
}

INSTANTIATE_TEST_SUITE_P(Signals,
                         StopSignalsDeathTest,
                         testing::Values(SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"Interrupt", SIGINT}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                           return info.param.name;
                         });

}  // namespace
