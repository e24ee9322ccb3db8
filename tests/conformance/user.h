// The user at the screen and the engine's clock, as the conformance cases
// see them: the only part of a case that differs between engines. Each
// engine's test program defines StartUser.

#ifndef TESSERA_TESTS_CONFORMANCE_USER_H_
#define TESSERA_TESTS_CONFORMANCE_USER_H_

#include <functional>
#include <memory>
#include <string>

#include "include/cef_browser.h"
#include "include/views/cef_window.h"
#include "tests/conformance/site.h"

// The keys the cases type.
enum class UserKey {
  kA,
  kS,
  kF9,
  kControl,
};

class User {
 public:
  virtual ~User() = default;

  // The page the cases open. A left click anywhere on it asks for a popup.
  virtual std::string PageUrl() const = 0;
  // Where the engine serves a page of the navigation cases' site.
  virtual std::string SiteUrl(SitePage page) const = 0;
  // How many requests for `page` reached its server.
  virtual int RequestsFor(SitePage page) = 0;
  // The value of header `name` in the last request for `page` that reached
  // its server; empty when it had none.
  virtual std::string HeaderSent(SitePage page, const std::string& name) = 0;

  // Ends the runtime with CefShutdown, as the shell's entry does, with
  // whatever the case left open. The case uses the runtime no more.
  virtual void ShutDownRuntime() = 0;

  // Lets the runtime work until nothing more happens without the user.
  virtual void RunUntilIdle() = 0;
  // Lets the runtime work until `done` holds; false when the engine gave
  // up first, so that a case stops where the runtime stopped.
  virtual bool RunUntil(const std::function<bool()>& done) = 0;

  // The user's own actions. Each returns once the engine has received it;
  // run the runtime to see what it did.
  virtual void ClickCloseButton(CefRefPtr<CefWindow> window) = 0;
  virtual void ClickForPopup(CefRefPtr<CefBrowser> browser) = 0;
  // A left click in the middle of the page, which does what the page says.
  virtual void ClickPage(CefRefPtr<CefBrowser> browser) = 0;
  virtual void RightClick(CefRefPtr<CefBrowser> browser) = 0;
  // Closes the runtime's own context menu without choosing an item;
  // false when the runtime showed none to close.
  virtual bool DismissMenu(CefRefPtr<CefBrowser> browser) = 0;
  // Presses or releases `key` on the keyboard of the window that holds
  // `browser`, which has the keyboard, and lets the runtime settle. The
  // keys pressed and not released yet are held as modifiers.
  virtual void PressKey(CefRefPtr<CefBrowser> browser, UserKey key) = 0;
  virtual void ReleaseKey(CefRefPtr<CefBrowser> browser, UserKey key) = 0;
  // Ends the process that runs the page of `browser` from outside, as a
  // kill would; the runtime reports it as TS_PROCESS_WAS_KILLED.
  virtual void EndPageProcess(CefRefPtr<CefBrowser> browser) = 0;
};

// The gtest filter pattern of the cases that end the runtime
// (User::ShutDownRuntime): an engine whose runtime starts once per program
// runs each of them in a process of its own.
inline constexpr char kRuntimeEndingCases[] = "*/ShutdownConformanceTest.*";

// The engine is ready for one case while the returned user lives.
std::unique_ptr<User> StartUser();

#endif  // TESSERA_TESTS_CONFORMANCE_USER_H_
