// The sandbox library of the Windows executable: how it tells a sandboxed
// target, its handle verifier, and the two functions the executable exports.
// Wine reports every token at high integrity and cannot lower it, so a
// target's own answer is seen here through the decision and the label only.

#define WIN32_NO_STATUS
#include <windows.h>
#undef WIN32_NO_STATUS

#include <ntstatus.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "runtime/sandbox_win/handle_verifier.h"
#include "runtime/sandbox_win/integrity_level.h"
#include "runtime/sandbox_win/sandbox_exports.h"
#include "runtime/sandbox_win/scoped_handle.h"
#include "tests/runtime/start_gate.h"

namespace {

using sandbox::HandleFault;
using sandbox::HandleVerifier;

// SECURITY_MANDATORY_MEDIUM_PLUS_RID, which MinGW's headers lack.
constexpr DWORD kMediumPlusIntegrity = 0x2100;
// Any function's address; GCC casts to and from this type without warning.
using AnyFunction = void (*)();

// An NTSTATUS of error severity has its top bit set, so as an int this is negative. ExitedWithCode
// takes an int, hence the cast.
constexpr int kFailFastExitCode = static_cast<int>(STATUS_FAIL_FAST_EXCEPTION);

// The verifier keeps handle values only: it needs no object behind them.
HANDLE FakeHandle(uintptr_t n) {
  // Windows handle values are multiples of four: n = 1 gives 0x4 and n = 2 gives 0x8. Start at 1,
  // since n = 0 would be the null handle.
  return reinterpret_cast<HANDLE>(n * 4);
}

// The limit itself is not sandboxed: 0x1FFF is a target and 0x2000 is not. A level that could not
// be read counts as sandboxed, so a failed query cannot make a process look privileged.
TEST(SandboxIntegrityTest, TargetsAreTheProcessesBelowMediumIntegrity) {
  const struct {
    const char* name;
    std::optional<DWORD> level;
    bool sandboxed;
  } cases[] = {
      {"untrusted", SECURITY_MANDATORY_UNTRUSTED_RID, true},
      {"low", SECURITY_MANDATORY_LOW_RID, true},
      {"just below medium", SECURITY_MANDATORY_MEDIUM_RID - 1, true},
      {"medium", SECURITY_MANDATORY_MEDIUM_RID, false},
      {"medium plus", kMediumPlusIntegrity, false},
      {"high", SECURITY_MANDATORY_HIGH_RID, false},
      {"system", SECURITY_MANDATORY_SYSTEM_RID, false},
      {"protected process", SECURITY_MANDATORY_PROTECTED_PROCESS_RID, false},
      {"token unreadable", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sandbox::IsSandboxedIntegrityLevel(c.level), c.sandboxed);
  }
}

TEST(SandboxIntegrityTest, LevelIsTheLabelSidsLastSubAuthority) {
  SID_IDENTIFIER_AUTHORITY label_authority = SECURITY_MANDATORY_LABEL_AUTHORITY;
  const struct {
    const char* name;
    // Written to the SID in this order, so the last element is the one whose value must come back.
    std::vector<DWORD> sub_authorities;
    std::optional<DWORD> level;
  } cases[] = {
      {"low", {SECURITY_MANDATORY_LOW_RID}, SECURITY_MANDATORY_LOW_RID},
      {"untrusted",
       {SECURITY_MANDATORY_UNTRUSTED_RID},
       SECURITY_MANDATORY_UNTRUSTED_RID},
      {"system",
       {SECURITY_MANDATORY_SYSTEM_RID},
       SECURITY_MANDATORY_SYSTEM_RID},
      {"two sub-authorities",
       {SECURITY_MANDATORY_SYSTEM_RID, SECURITY_MANDATORY_LOW_RID},
       SECURITY_MANDATORY_LOW_RID},
      {"no sub-authority", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain byte array may sit at any address, while SID holds DWORDs, so the buffer takes SID's
    // alignment.
    alignas(SID) BYTE sid[SECURITY_MAX_SID_SIZE];
    const auto count = static_cast<BYTE>(c.sub_authorities.size());
    // InitializeSid writes the header and the count but leaves the sub-authorities unset; the loop
    // below must fill them before the SID is read.
    ASSERT_TRUE(InitializeSid(sid, &label_authority, count));
    for (BYTE i = 0; i < count; ++i)
      *GetSidSubAuthority(sid, i) = c.sub_authorities[i];
    // The label holds a pointer to the SID and no copy of it, so the buffer has to live as long as
    // the label.
    TOKEN_MANDATORY_LABEL label{{sid, SE_GROUP_INTEGRITY}};
    // The row with two sub-authorities tells the last from the first: system then low must give
    // 0x1000, where reading index 0 would give 0x4000.
    EXPECT_EQ(sandbox::IntegrityLevelOf(label), c.level);
  }
}

TEST(SandboxIntegrityTest, TestProcessIsNoTarget) {
  const std::optional<DWORD> level = sandbox::ProcessIntegrityLevel();
  // The level is dereferenced next, so the test has to stop here when the token could not be read.
  ASSERT_TRUE(level.has_value());
  EXPECT_GE(*level, static_cast<DWORD>(SECURITY_MANDATORY_MEDIUM_RID));
  EXPECT_FALSE(IsSandboxedProcess());
}

TEST(SandboxIntegrityTest, ReadingTheLevelClosesTheToken) {
  DWORD before = 0;
  // The count covers the whole process, so only the two reads may open handles between here and
  // the second count. A token left open by each would raise it by two.
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
  // The token opened the second time most likely gets the first one's
  // value: a token still recorded as owned would end the process here.
  EXPECT_EQ(sandbox::ProcessIntegrityLevel(), sandbox::ProcessIntegrityLevel());
  DWORD after = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
  EXPECT_EQ(after, before);
}

struct Step {
  enum { kStart, kStop } action;
  HANDLE handle;
  // Stands for an owner by its address alone; the tests pass addresses of locals and of the
  // verifier itself.
  const void* owner;
};

struct Fault {
  HandleFault fault;
  HANDLE handle;
  // Lets EXPECT_EQ compare whole vectors of faults, so kind, handle, order and number must all
  // match.
  bool operator==(const Fault&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a readable fault when a comparison
// fails.
void PrintTo(const Fault& fault, std::ostream* out) {
  // Indexed by the enum's numeric value: the names must keep the order of HandleFault, and a new
  // fault needs an entry here.
  static constexpr const char* kNames[] = {"kAlreadyOwned", "kNotOwned",
                                           "kOtherOwner"};
  *out << kNames[static_cast<int>(fault.fault)] << " of " << fault.handle;
}

TEST(HandleVerifierTest, FaultsAreTheClosesOfHandlesNotOwned) {
  // Two separate objects, so that their addresses differ; their equal values play no part.
  const int first = 0;
  const int second = 0;
  const HANDLE h1 = FakeHandle(1);
  const HANDLE h2 = FakeHandle(2);
  const auto start = [](HANDLE handle, const void* owner) {
    return Step{Step::kStart, handle, owner};
  };
  const auto stop = [](HANDLE handle, const void* owner) {
    return Step{Step::kStop, handle, owner};
  };
  // A refused call leaves the owner as it was. With a second owner, the refused start keeps h1
  // with the first, so the second's stop is kOtherOwner and the first's stop still succeeds: two
  // faults, not three.
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<Fault> faults;
  } cases[] = {
      {"taken and given up", {start(h1, &first), stop(h1, &first)}, {}},
      {"given up twice",
       {start(h1, &first), stop(h1, &first), stop(h1, &first)},
       {{HandleFault::kNotOwned, h1}}},
      {"given up, never taken",
       {stop(h1, &first)},
       {{HandleFault::kNotOwned, h1}}},
      {"given up by another owner, then by its own",
       {start(h1, &first), stop(h1, &second), stop(h1, &first)},
       {{HandleFault::kOtherOwner, h1}}},
      {"taken by a second owner, which cannot give it up",
       {start(h1, &first), start(h1, &second), stop(h1, &second),
        stop(h1, &first)},
       {{HandleFault::kAlreadyOwned, h1}, {HandleFault::kOtherOwner, h1}}},
      {"taken again once given up",
       {start(h1, &first), stop(h1, &first), start(h1, &second),
        stop(h1, &second)},
       {}},
      {"each handle on its own",
       {start(h1, &first), start(h2, &second), stop(h2, &second),
        stop(h1, &first), stop(h2, &second)},
       {{HandleFault::kNotOwned, h2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Fault> faults;
    // This callback records and returns, so a script runs on past its first fault. The vector is
    // declared before the verifier because the callback refers to it.
    HandleVerifier verifier([&faults](HandleFault fault, HANDLE handle) {
      faults.push_back({fault, handle});
    });
    for (const Step& step : c.steps) {
      if (step.action == Step::kStart)
        verifier.StartTracking(step.handle, step.owner);
      else
        verifier.StopTracking(step.handle, step.owner);
    }
    EXPECT_EQ(faults, c.faults);
  }
}

TEST(HandleVerifierTest, ThreadsTrackTheirHandlesTogether) {
  constexpr uintptr_t kThreads = 4;
  constexpr uintptr_t kHandlesPerThread = 100000;
  // Atomic because the callback can run on several of the threads at once.
  std::atomic<int> faults = 0;
  HandleVerifier verifier([&faults](HandleFault, HANDLE) { ++faults; });
  // All start at once, so that their calls overlap.
  StartGate start(kThreads);
  std::vector<std::thread> threads;
  for (uintptr_t t = 0; t < kThreads; ++t) {
    // The index is captured by value, since the loop changes it while earlier threads are already
    // running.
    threads.emplace_back([&verifier, &start, t] {
      start.ArriveAndWait();
      for (uintptr_t i = 1; i <= kHandlesPerThread; ++i) {
        // Gives each thread its own range: thread 0 uses 1 to 100000, thread 1 uses 100001 to
        // 200000. No handle is shared, so a fault can only come from the verifier's own
        // bookkeeping.
        const HANDLE handle = FakeHandle(t * kHandlesPerThread + i);
        verifier.StartTracking(handle, &verifier);
        verifier.StopTracking(handle, &verifier);
        // The second start leaves the handle owned, so that an entry lost to an overlapping call
        // shows up as kNotOwned in the final pass.
        verifier.StartTracking(handle, &verifier);
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  // Every handle is still owned once: giving each up once more is no fault.
  for (uintptr_t n = 1; n <= kThreads * kHandlesPerThread; ++n)
    verifier.StopTracking(FakeHandle(n), &verifier);
  EXPECT_EQ(faults, 0);
}

class ProcessHandleVerifierTest : public testing::Test {
 protected:
  void SetUp() override {
    // In this style the child runs the test program again up to the death test, so SetUp gives it
    // an event of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event_, nullptr);
  }

  // The fixture does not close it: one test hands it to a ScopedHandle, the other calls
  // CloseHandle itself.
  HANDLE event_ = nullptr;
};

TEST_F(ProcessHandleVerifierTest, ScopedHandleClosesWhatItOwns) {
  { const sandbox::ScopedHandle owned(event_); }
  DWORD flags = 0;
  // The query fails because the handle is already closed. Its error code has to be read before
  // another API call can replace it.
  EXPECT_FALSE(GetHandleInformation(event_, &flags));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ProcessHandleVerifierTest, FirstFaultEndsTheProcess) {
  const int owner = 0;
  const int other = 0;
  // A local copy, so that the lambdas capture the handle's value and not the fixture.
  const HANDLE event = event_;
  const struct {
    const char* name;
    std::function<void()> fault;
  } cases[] = {
      {"a second owner",
       [event] {
         const sandbox::ScopedHandle first(event);
         // Taking the handle a second time is the fault, so the process ends here, before either
         // destructor runs.
         const sandbox::ScopedHandle second(event);
       }},
      {"a handle closed twice",
       [event, &owner] {
         // Goes to the verifier directly, without closing the event, so the exit comes from the
         // ownership check and not from a failed close.
         GetHandleVerifier()->StartTracking(event, &owner);
         GetHandleVerifier()->StopTracking(event, &owner);
         GetHandleVerifier()->StopTracking(event, &owner);
       }},
      {"a close by another owner",
       [event, &owner, &other] {
         GetHandleVerifier()->StartTracking(event, &owner);
         GetHandleVerifier()->StopTracking(event, &other);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The statement runs in the child only. The exit code must match exactly, while the empty
    // pattern accepts whatever the child printed.
    EXPECT_EXIT(c.fault(), testing::ExitedWithCode(kFailFastExitCode), "");
  }
  // The faults happened in child processes, so this process still has its event open and closes
  // it.
  CloseHandle(event_);
}

// What another module of the process finds in the executable by name.
AnyFunction ExportedFunction(const char* name) {
  // A null module name means the executable itself. A name that is not exported gives null, which
  // fails the comparison with the function's address.
  return reinterpret_cast<AnyFunction>(
      GetProcAddress(GetModuleHandleW(nullptr), name));
}

TEST(SandboxExportsTest, ExecutableExportsBothFunctionsByName) {
  const struct {
    const char* name;
    AnyFunction function;
  } cases[] = {
      {"IsSandboxedProcess",
       reinterpret_cast<AnyFunction>(&IsSandboxedProcess)},
      {"GetHandleVerifier", reinterpret_cast<AnyFunction>(&GetHandleVerifier)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExportedFunction(c.name), c.function);
  }
}

TEST(SandboxExportsTest, EveryCallerGetsTheOneVerifier) {
  // AnyFunction only carries the address; it has to be cast back to the function's real type
  // before the call.
  const auto lookup = reinterpret_cast<decltype(&GetHandleVerifier)>(
      ExportedFunction("GetHandleVerifier"));
  ASSERT_NE(lookup, nullptr);
  HandleVerifier* verifier = nullptr;
  // The join comes before the read of the result, so there is no race. A verifier kept per thread
  // would differ from the two asked for below.
  std::thread([&verifier] { verifier = GetHandleVerifier(); }).join();
  EXPECT_NE(verifier, nullptr);
  EXPECT_EQ(lookup(), verifier);
  EXPECT_EQ(GetHandleVerifier(), verifier);
}

}  // namespace
