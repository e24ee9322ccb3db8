// The process level: sub-process dispatch, initialisation, the message loop
// with its idle steps and stall guard, the trace and the leak check.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cef_sim.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"
#include "include/cef_request.h"
#include "include/cef_sandbox_win.h"
#include "runtime/common/process_command_line.h"
#include "tests/sim/environment.h"
#include "tests/sim/test_app.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Keeps the pointer and not a copy, so `name` must outlive the object. A null value removes the
  // variable, which shields a case from one inherited from the shell.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Leaves the variable unset, whatever it held before the object was made.
  ~ScopedEnv() { unsetenv(name_); }

 private:
  const char* name_;
};

// Unlike SimTest, this fixture does not initialise the runtime: the tests make the process-level
// calls themselves, and each must shut down what it started.
class ProcessTest : public testing::Test {
 protected:
  // The arguments belong to the whole process, so a `--type` left over from one test would reach
  // the tests that follow.
  ~ProcessTest() override {
    cef_runtime::SetProcessArgumentsForTesting({"sim_engine_tests"});
  }

  sim::ScopedEngine engine_;
};

// Without `--type` the result is -1, which tells the caller to carry on as the browser process, so
// the "7" in the second case is ignored. With `--type` the result comes from the environment
// variable, or is 0 when that is unset.
TEST_F(ProcessTest, ExecuteProcessRunsOnlyProcessesWithAType) {
  struct Case {
    std::vector<std::string> arguments;
    const char* exit_code;
    int expected;
  };
  const Case cases[] = {
      {{"tessera"}, nullptr, -1},
      {{"tessera", "--url=https://a.example/"}, "7", -1},
      {{"tessera", "--type=renderer"}, nullptr, 0},
      {{"tessera", "--type=gpu-process", "--lang=en"}, "7", 7},
  };
  for (const Case& c : cases) {
    cef_runtime::SetProcessArgumentsForTesting(c.arguments);
    // Lives for one pass of the loop, so no case sees the exit code of the one before.
    ScopedEnv env("TESSERA_SIM_SUBPROCESS_EXIT_CODE", c.exit_code);
    EXPECT_EQ(CefExecuteProcess(CefMainArgs(), nullptr, nullptr), c.expected)
        << c.arguments.back();
  }
}

TEST_F(ProcessTest, InitializeKeepsTheSettingsAndBuildsTheUserAgent) {
  struct Case {
    const char* product;
    const char* user_agent;
  };
  const Case cases[] = {
      {"Tessera/1.0",
       "Mozilla/5.0 (Windows NT 10.0; Win32) AppleWebKit/537.36 (KHTML, like "
       "Gecko) Tessera/1.0"},
      {"",
       "Mozilla/5.0 (Windows NT 10.0; Win32) AppleWebKit/537.36 (KHTML, like "
       "Gecko) Chrome/130.0.6723.92"},
  };
  for (const Case& c : cases) {
    CefSettings settings;
    settings.user_agent_product = c.product;
    settings.persist_session_cookies = 1;
    ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
    // Changed after the call on purpose: the engine must still report 1 below, which shows that it
    // holds its own copy of the settings.
    settings.persist_session_cookies = 0;
    EXPECT_EQ(engine_->UserAgent(), c.user_agent);
    EXPECT_EQ(engine_->Settings().user_agent_product.ToString(), c.product);
    EXPECT_EQ(engine_->Settings().persist_session_cookies, 1);
    // Needed before the next case, because a second CefInitialize without a shutdown is refused.
    CefShutdown();
  }
}

// Covers both ways to make initialisation fail, the engine call and the environment variable,
// followed by a success with the same application object.
TEST_F(ProcessTest, FailedInitializeStartsNothingAndGivesItsExitCode) {
  engine_->FailInitialize(7);
  CefRefPtr<TestApp> app = new TestApp();
  EXPECT_FALSE(CefInitialize(CefMainArgs(), CefSettings(), app, nullptr));
  EXPECT_EQ(CefGetExitCode(), 7);
  EXPECT_FALSE(engine_->IsInitialized());
  EXPECT_EQ(app->handler_requests, 0);
  // Only the test's own reference is left, so the failed call kept nothing of the application.
  EXPECT_TRUE(app->HasOneRef());

  {
    // The block ends the variable's life before the successful call below. Getting 9 here and not
    // 7 also shows that the earlier failure was used up.
    ScopedEnv env("TESSERA_SIM_INIT_EXIT_CODE", "9");
    EXPECT_FALSE(CefInitialize(CefMainArgs(), CefSettings(), app, nullptr));
    EXPECT_EQ(CefGetExitCode(), 9);
  }
  // The failure was for one call only.
  EXPECT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), app, nullptr));
  // A successful start clears the exit code left by the failures.
  EXPECT_EQ(CefGetExitCode(), 0);
  CefShutdown();
}

TEST_F(ProcessTest, ContextIsInitializedInsideTheMessageLoop) {
  CefRefPtr<TestApp> app = new TestApp();
  ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), app, nullptr));
  EXPECT_EQ(app->handler_requests, 1);
  // CefInitialize asks for the handler but does not yet report the context; that waits for the
  // loop to run.
  EXPECT_EQ(app->context_initialized, 0);
  const std::thread::id ui_thread = std::this_thread::get_id();
  std::thread::id context_thread;
  app->on_context_initialized = [&] {
    context_thread = std::this_thread::get_id();
  };
  // The step runs once the loop has nothing else to do, so the context must have been reported by
  // then. It also ends the loop, which would otherwise stall.
  engine_->WhenIdle([&] {
    EXPECT_EQ(app->context_initialized, 1);
    CefQuitMessageLoop();
  });
  CefRunMessageLoop();
  EXPECT_EQ(context_thread, ui_thread);
  EXPECT_FALSE(engine_->Stalled());
  CefShutdown();
  // The runtime let go of the application object.
  EXPECT_TRUE(app->HasOneRef());
}

// Each idle step runs once, in the order it was added. When the loop is idle again with no step
// left, it returns and records a failure, so a test that forgets to quit ends instead of blocking.
TEST_F(ProcessTest, IdleLoopWithNoStepLeftStallsInsteadOfHanging) {
  ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  std::vector<int> steps_run;
  engine_->WhenIdle([&] { steps_run.push_back(1); });
  engine_->WhenIdle([&] { steps_run.push_back(2); });
  CefRunMessageLoop();
  EXPECT_THAT(steps_run, ElementsAre(1, 2));
  EXPECT_TRUE(engine_->Stalled());
  EXPECT_THAT(engine_->Failures(), ElementsAre(HasSubstr("stalled")));
  CefShutdown();
}

TEST_F(ProcessTest, QuitFromAnotherThreadEndsTheLoop) {
  ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  // Joining inside the step makes sure the quit has been asked for before the step returns, so the
  // second step must never get its turn.
  engine_->WhenIdle([] { std::thread([] { CefQuitMessageLoop(); }).join(); });
  engine_->WhenIdle([] { ADD_FAILURE() << "the loop went on after quit"; });
  CefRunMessageLoop();
  EXPECT_FALSE(engine_->Stalled());
  EXPECT_EQ(engine_->QuitMessageLoopCalls(), 1);
  CefShutdown();
}

// With the variable set, a loop without windows ends by itself. That counts neither as a stall nor
// as a quit call.
TEST_F(ProcessTest, AutocloseEndsALoopThatHasNoWindow) {
  ScopedEnv env("TESSERA_SIM_AUTOCLOSE", "1");
  ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  CefRunMessageLoop();
  EXPECT_FALSE(engine_->Stalled());
  EXPECT_EQ(engine_->QuitMessageLoopCalls(), 0);
  CefShutdown();
}

TEST_F(ProcessTest, ShutdownReportsTheRuntimeObjectsStillHeld) {
  ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  // Held across CefShutdown on purpose, so that there is one object to report.
  CefRefPtr<CefRequest> kept = CefRequest::Create();
  CefShutdown();
  // Each entry is a type name and the number of objects still held.
  EXPECT_THAT(engine_->LeaksAtShutdown(), ElementsAre("Request x1"));
  EXPECT_THAT(engine_->Failures(),
              ElementsAre("runtime objects still referenced at shutdown: "
                          "Request x1"));

  // Released before the second round, whose empty list shows that a shutdown does not repeat the
  // leaks of an earlier one.
  kept = nullptr;
  ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  CefShutdown();
  EXPECT_TRUE(engine_->LeaksAtShutdown().empty());
}

// Each misuse does nothing but be reported: the runtime stays as it was.
TEST_F(ProcessTest, CallsOutOfOrderAreReportedAndDoNothing) {
  struct Case {
    const char* name;
    bool initialized;
    // Either a runtime function itself or one of the wrappers below, which choose the thread or
    // the moment of the call.
    std::function<void()> misuse;
    const char* reported;
  };
  // Joins the thread, so the misuse is over before the checks run.
  const auto off_ui_thread = [](void (*call)()) {
    return [call] { std::thread(call).join(); };
  };
  // Inside the running loop, which then ends as asked.
  const auto inside_loop = [this](void (*call)()) {
    // Captures by value, because the returned function runs after inside_loop has returned and its
    // parameter is gone.
    return [this, call] {
      // The quit after the misuse matters: without it the loop would stall and add a second
      // failure, and the check for exactly one report would not hold.
      engine_->WhenIdle([call] {
        call();
        CefQuitMessageLoop();
      });
      CefRunMessageLoop();
    };
  };
  const Case cases[] = {
      {"InitializeTwice", true,
       [] {
         EXPECT_FALSE(
             CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
       },
       "CefInitialize called twice"},
      {"LoopBeforeInitialize", false, CefRunMessageLoop,
       "CefRunMessageLoop called outside the initialised UI thread"},
      {"LoopOffTheUiThread", true, off_ui_thread(CefRunMessageLoop),
       "CefRunMessageLoop called outside the initialised UI thread"},
      {"LoopInsideTheLoop", true, inside_loop(CefRunMessageLoop),
       "CefRunMessageLoop called inside the message loop"},
      {"ShutdownBeforeInitialize", false, CefShutdown,
       "CefShutdown without CefInitialize"},
      {"ShutdownOffTheUiThread", true, off_ui_thread(CefShutdown),
       "CefShutdown called outside the UI thread"},
      {"ShutdownInsideTheLoop", true, inside_loop(CefShutdown),
       "CefShutdown called inside the message loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the failures reported by the case before, so that the list below holds this case's
    // report alone.
    engine_->Reset();
    if (c.initialized) {
      ASSERT_TRUE(
          CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
    }
    c.misuse();
    EXPECT_THAT(engine_->Failures(), ElementsAre(c.reported));
    // The misuse must not change the state: a refused shutdown leaves the runtime initialised, and
    // a refused loop does not start it.
    EXPECT_EQ(engine_->IsInitialized(), c.initialized);
    EXPECT_EQ(CefGetExitCode(), 0);
    // The refused calls left the runtime running, so it still needs a proper shutdown.
    if (c.initialized)
      CefShutdown();
  }
}

TEST_F(ProcessTest, TraceGetsOneLinePerRuntimeCall) {
  // The process id keeps test runs that share the temporary directory out of each other's file.
  const std::string path =
      testing::TempDir() + "sim_trace_" + std::to_string(getpid());
  // Clears a file left by an earlier process with the same id, whose lines could mix with these.
  std::remove(path.c_str());
  {
    // Declared before the sandbox object and so destroyed after it: the variable is still set when
    // the sandbox information is freed, and that call is traced too.
    ScopedEnv env("TESSERA_SIM_TRACE", path.c_str());
    CefScopedSandboxInfo sandbox;
    ASSERT_EQ(CefExecuteProcess(CefMainArgs(), nullptr, sandbox.sandbox_info()),
              -1);
    CefRefPtr<TestApp> app = new TestApp();
    // Quitting from the callback puts the quit line between OnContextInitialized and the loop's
    // return.
    app->on_context_initialized = [] { CefQuitMessageLoop(); };
    ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), app,
                              sandbox.sandbox_info()));
    CefRunMessageLoop();
    CefShutdown();
  }
  // Read only after the block has closed, since the last expected line comes from the sandbox
  // object's destructor.
  std::ifstream trace(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(trace, line);)
    lines.push_back(line);
  EXPECT_THAT(lines,
              ElementsAre("cef_sandbox_info_create -> sandbox 1",
                          "CefExecuteProcess(sandbox 1, no application) -> -1",
                          "CefInitialize(sandbox 1, application)",
                          "CefRunMessageLoop", "OnContextInitialized",
                          "CefQuitMessageLoop", "CefRunMessageLoop returned",
                          "CefShutdown", "cef_sandbox_info_destroy sandbox 1"));
  std::remove(path.c_str());
}

// Sandbox information is known by the order it was made in: `second` is reported as 2 even though
// it is used first. A pointer the runtime did not make, or has already destroyed, is reported as
// unknown and the call still goes through.
TEST_F(ProcessTest, EntryCallsNameTheSandboxInformationTheyAreGiven) {
  int foreign = 0;
  void* first = cef_sandbox_info_create();
  void* second = cef_sandbox_info_create();
  CefExecuteProcess(CefMainArgs(), new TestApp(), second);
  CefExecuteProcess(CefMainArgs(), nullptr, nullptr);
  CefExecuteProcess(CefMainArgs(), nullptr, &foreign);
  cef_sandbox_info_destroy(first);
  // The number goes with the destruction, so the same address is now unknown.
  CefExecuteProcess(CefMainArgs(), nullptr, first);
  // Freed only when the runtime made it.
  cef_sandbox_info_destroy(&foreign);
  cef_sandbox_info_destroy(second);
  EXPECT_THAT(
      engine_->Events(),
      ElementsAre("cef_sandbox_info_create -> sandbox 1",
                  "cef_sandbox_info_create -> sandbox 2",
                  "CefExecuteProcess(sandbox 2, application) -> -1",
                  "CefExecuteProcess(no sandbox, no application) -> -1",
                  "CefExecuteProcess(unknown sandbox, no application) -> -1",
                  "cef_sandbox_info_destroy sandbox 1",
                  "CefExecuteProcess(unknown sandbox, no application) -> -1",
                  "cef_sandbox_info_destroy unknown sandbox",
                  "cef_sandbox_info_destroy sandbox 2"));

  // Numbered afresh for the next test.
  engine_->Reset();
  cef_sandbox_info_destroy(cef_sandbox_info_create());
  EXPECT_THAT(engine_->Events(),
              ElementsAre("cef_sandbox_info_create -> sandbox 1",
                          "cef_sandbox_info_destroy sandbox 1"));
}

}  // namespace
