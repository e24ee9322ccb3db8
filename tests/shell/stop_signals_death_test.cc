// The stop signals: the first calls the stop, a second ends the process by
// that signal, and without the watch the signals do what they did before.

#include <signal.h>
#include <unistd.h>

#include "gtest/gtest.h"
#include "platform/stop_signals.h"

namespace {

constexpr int kStopped = 7;
constexpr int kStillRunning = 3;

void ExitAsStopped() {
  _exit(kStopped);
}

void DoNothing() {}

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

INSTANTIATE_TEST_SUITE_P(Signals,
                         StopSignalsDeathTest,
                         testing::Values(SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"Interrupt", SIGINT}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                           return info.param.name;
                         });

}  // namespace
