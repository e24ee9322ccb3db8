/*
 * Checks the application object's reference counting, its handling of command lines and its choice
 * of default client. The object is its own browser process handler, so references taken through
 * either interface keep it alive. The default client is looked up through
 * SimpleHandler::Instance(), which is process-wide state: it is null before a handler exists and
 * again once the last reference to it goes.
 */
#include "app/shell_app.h"

#include <string>

#include "gtest/gtest.h"
#include "handler/simple_handler.h"
#include "tests/shell/profiles.h"

namespace {

// Tells when the object is destroyed, so the last release can be seen.
class ObservedShellApp : public ShellApp {
 public:
  // The flag is written from the destructor, so it must outlive the object.
  explicit ObservedShellApp(bool* destroyed) : destroyed_(destroyed) {}
  ~ObservedShellApp() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

TEST(ShellAppTest, BothInterfacesShareOneCountThatEndsTheObject) {
  bool destroyed = false;
  CefRefPtr<ShellApp> app(new ObservedShellApp(&destroyed));
  EXPECT_TRUE(app->HasOneRef());

  CefRefPtr<CefBrowserProcessHandler> handler = app->GetBrowserProcessHandler();
  ASSERT_TRUE(handler);
  // The cast compares pointers to the same base, since the two interfaces may sit at different
  // addresses within the object.
  EXPECT_EQ(static_cast<CefBrowserProcessHandler*>(app.get()), handler.get());
  EXPECT_FALSE(app->HasOneRef());
  EXPECT_FALSE(handler->HasOneRef());

  handler = nullptr;
  EXPECT_TRUE(app->HasOneRef());

  // The last reference may be the runtime's, held as the handler.
  handler = app->GetBrowserProcessHandler();
  app = nullptr;
  EXPECT_FALSE(destroyed);
  handler = nullptr;
  EXPECT_TRUE(destroyed);
}

TEST(ShellAppTest, LeavesCommandLinesAndRelaunchesToTheRuntime) {
  CefRefPtr<ShellApp> app(new ShellApp);
  // No process's command line is changed, the browser process's or a
  // sub-process's, and relaunches are the runtime's.
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  EXPECT_FALSE(app->OnAlreadyRunningAppRelaunch(command_line, ""));
  command_line->InitFromString(u"tessera.exe --url=https://other.example/ x");
  // The line is read back after parsing and serves as the reference, as the runtime may write it
  // out differently from the text it was given.
  const std::string line = command_line->GetCommandLineString().ToString();
  app->OnBeforeCommandLineProcessing("", command_line);
  app->OnBeforeCommandLineProcessing("renderer", command_line);
  app->OnBeforeChildProcessLaunch(command_line);
  EXPECT_EQ(line, command_line->GetCommandLineString().ToString());
  EXPECT_FALSE(app->OnAlreadyRunningAppRelaunch(command_line, u"C:\\Users"));
}

TEST(ShellAppTest, DefaultClientIsTheLiveHandler) {
  CefRefPtr<ShellApp> app(new ShellApp);
  EXPECT_EQ(nullptr, SimpleHandler::Instance());
  EXPECT_FALSE(app->GetDefaultClient());

  CefRefPtr<SimpleHandler> handler(
      new SimpleHandler(true, SettingsOf(Profile::kDefault)));
  EXPECT_EQ(handler.get(), SimpleHandler::Instance());
  {
    // The inner scope releases the client's reference, so that the count can be seen to return to
    // one.
    CefRefPtr<CefClient> client = app->GetDefaultClient();
    EXPECT_EQ(static_cast<CefClient*>(handler.get()), client.get());
    EXPECT_FALSE(handler->HasOneRef());
  }
  EXPECT_TRUE(handler->HasOneRef());

  handler = nullptr;
  EXPECT_EQ(nullptr, SimpleHandler::Instance());
  EXPECT_FALSE(app->GetDefaultClient());
}

}  // namespace
