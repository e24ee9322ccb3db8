// The conformance cases' user on the webkit engine, in an X session with a
// window manager: the runtime is initialised once for the whole program,
// the cases run its GLib main loop themselves, and the user's clicks and
// keys are real X input through xdotool.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "include/cef_app.h"
#include "tests/conformance/recording.h"
#include "tests/conformance/user.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers
// above.
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

namespace {

// Clicking anywhere on the page opens a popup; the page never leaves the
// machine.
constexpr char kPageUrl[] =
    "data:text/html,%3C!doctype%20html%3E%3Cbody%20style%3D%22margin%3A0%3B"
    "height%3A100vh%22%20onclick%3D%22window.open('about%3Ablank')%22%3E"
    "%3C%2Fbody%3E";

// Where the user clicks, inside the window: on the page, clear of the
// edges.
constexpr int kClickX = 200;
constexpr int kClickY = 150;

// A web process that starts on a busy machine takes its time; a wait this
// long means the runtime will not get there.
constexpr gint64 kLongestWait = 60 * G_TIME_SPAN_SECOND;
// The main loop counts as idle once nothing has come for this long.
constexpr gint64 kQuietPeriod = 300 * G_TIME_SPAN_MILLISECOND;

// The engine's window handle is its top-level GtkWindow.
GtkWindow* GtkWindowOf(CefWindowHandle handle) {
  return reinterpret_cast<GtkWindow*>(handle);
}

Window XidOf(GtkWindow* window) {
  GdkSurface* surface =
      window ? gtk_native_get_surface(GTK_NATIVE(window)) : nullptr;
  return surface && GDK_IS_X11_SURFACE(surface)
             ? gdk_x11_surface_get_xid(surface)
             : 0;
}

Display* XDisplay() {
  return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

// The window manager sets WM_STATE once it manages the window; before
// that it ignores requests about it and may still move it.
bool ManagedByWindowManager(Window xid) {
  if (!xid)
    return false;
  Display* display = XDisplay();
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, xid, wm_state, 0, 2, False, wm_state, &type,
                         &format, &items, &bytes_after, &data);
  if (data)
    XFree(data);
  return status == Success && type == wm_state && items > 0;
}

// A popover that the engine showed inside `widget`: WebKit's context menu
// is a popover of the web view.
GtkWidget* VisiblePopoverIn(GtkWidget* widget) {
  for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
       child = gtk_widget_get_next_sibling(child)) {
    if (GTK_IS_POPOVER(child) && gtk_widget_get_visible(child))
      return child;
    if (GtkWidget* found = VisiblePopoverIn(child))
      return found;
  }
  return nullptr;
}

// The web view that shows the browser's page, somewhere inside `widget`.
WebKitWebView* WebViewIn(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget))
    return WEBKIT_WEB_VIEW(widget);
  for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
       child = gtk_widget_get_next_sibling(child)) {
    if (WebKitWebView* found = WebViewIn(child))
      return found;
  }
  return nullptr;
}

// Runs a command of the user's, waiting for it to finish; false when it
// could not run or failed.
bool RunCommand(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& argument : command)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  gint status = 0;
  GError* error = nullptr;
  const bool ran =
      g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                   nullptr, nullptr, nullptr, &status, &error);
  if (!ran) {
    ADD_FAILURE() << command.front() << " did not run: " << error->message;
    g_error_free(error);
    return false;
  }
  if (!g_spawn_check_wait_status(status, nullptr)) {
    ADD_FAILURE() << command.front() << " failed";
    return false;
  }
  return true;
}

// A page that is all one element, so that a click anywhere lands on it.
std::string FullPage(const std::string& element) {
  return "<!doctype html><html><head><style>body{margin:0}"
         "a,div,iframe{display:block;border:0;width:100vw;height:100vh}"
         "</style></head><body>" +
         element + "</body></html>";
}

// The navigation cases' site on loopback: its pages on 127.0.0.1, and the
// sandboxed frame's page on 127.0.0.2, another site. Each server counts the
// requests of each path.
class Site {
 public:
  Site() : pages_(Start("127.0.0.1")), frames_(Start("127.0.0.2")) {
    // Nothing listens there once the probe socket is gone.
    GSocket* probe = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM,
                                  G_SOCKET_PROTOCOL_TCP, nullptr);
    GInetAddress* loopback = g_inet_address_new_from_string("127.0.0.1");
    GSocketAddress* any_port = g_inet_socket_address_new(loopback, 0);
    g_socket_bind(probe, any_port, FALSE, nullptr);
    GSocketAddress* bound = g_socket_get_local_address(probe, nullptr);
    closed_port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    g_object_unref(bound);
    g_object_unref(any_port);
    g_object_unref(loopback);
    g_object_unref(probe);
  }
  ~Site() {
    g_object_unref(pages_.server);
    g_object_unref(frames_.server);
  }
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;

  std::string Url(SitePage page) const {
    if (page == SitePage::kUnreachable)
      return "http://127.0.0.1:" + std::to_string(closed_port_) +
             "/unreachable";
    return pages_.origin + SitePath(page);
  }

  int RequestsFor(SitePage page) const {
    const auto it = pages_.counts->find(SitePath(page));
    return it == pages_.counts->end() ? 0 : it->second;
  }

  std::string HeaderSent(SitePage page, const std::string& name) const {
    const auto it = pages_.last_headers->find(SitePath(page));
    if (it == pages_.last_headers->end())
      return std::string();
    const auto header = it->second.find(name);
    return header == it->second.end() ? std::string() : header->second;
  }

 private:
  struct Server {
    SoupServer* server = nullptr;
    std::string origin;
    std::shared_ptr<std::map<std::string, int>> counts;
    // The headers of each path's last request, by name.
    std::shared_ptr<std::map<std::string, std::map<std::string, std::string>>>
        last_headers;
  };

  Server Start(const char* address) {
    Server server;
    server.server = soup_server_new(nullptr, nullptr);
    server.counts = std::make_shared<std::map<std::string, int>>();
    server.last_headers = std::make_shared<
        std::map<std::string, std::map<std::string, std::string>>>();
    GInetAddress* inet = g_inet_address_new_from_string(address);
    GSocketAddress* socket_address = g_inet_socket_address_new(inet, 0);
    GError* error = nullptr;
    if (!soup_server_listen(server.server, socket_address,
                            static_cast<SoupServerListenOptions>(0), &error)) {
      ADD_FAILURE() << "no server on " << address << ": " << error->message;
      g_error_free(error);
    }
    g_object_unref(socket_address);
    g_object_unref(inet);
    GSList* uris = soup_server_get_uris(server.server);
    if (uris) {
      char* text = g_uri_to_string(static_cast<GUri*>(uris->data));
      server.origin = text;
      g_free(text);
      if (server.origin.ends_with("/"))
        server.origin.pop_back();
    }
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    soup_server_add_handler(server.server, nullptr, Serve, this, nullptr);
    return server;
  }

  static void Serve(SoupServer* server,
                    SoupServerMessage* message,
                    const char* path,
                    GHashTable*,
                    gpointer data) {
    auto* site = static_cast<Site*>(data);
    const bool is_frames = server == site->frames_.server;
    Server& own = is_frames ? site->frames_ : site->pages_;
    ++(*own.counts)[path];
    auto& headers = (*own.last_headers)[path];
    headers.clear();
    soup_message_headers_foreach(
        soup_server_message_get_request_headers(message),
        [](const char* name, const char* value, gpointer data) {
          (*static_cast<std::map<std::string, std::string>*>(data))[name] =
              value;
        },
        &headers);
    const std::string page = path;
    const std::string second = site->Url(SitePage::kSecond);
    std::string body;
    if (is_frames) {
      body = FullPage("<div onclick=\"window.open('" + second +
                      "')\">frame</div>");
    } else if (page == "/redirect-first" || page == "/redirect-second") {
      const std::string to =
          page == "/redirect-first" ? "/redirect-second" : "/plain";
      soup_server_message_set_redirect(message, 302, to.c_str());
      return;
    } else if (page == "/stalls") {
      body = FullPage("<img src=\"/never\">");
    } else if (page == "/never") {
      // Never answered: the connection goes with the server.
      soup_server_message_pause(message);
      return;
    } else if (page == "/asks-before-leaving") {
      body = FullPage(
          "<div>asks</div><script>addEventListener('beforeunload', e => {"
          "e.preventDefault(); e.returnValue = 'stay';});</script>");
    } else if (page == "/link-to-refused") {
      body = FullPage("<a href=\"/refused\">refused</a>");
    } else if (page == "/popup-from-page") {
      body = FullPage("<div onclick=\"window.open('/second')\">open</div>");
    } else if (page == "/popup-from-sandboxed-frame") {
      body = FullPage("<iframe sandbox=\"allow-scripts allow-popups\" src=\"" +
                      site->frames_.origin + "/sandboxed\"></iframe>");
    } else if (page == "/popup-from-cross-site-frame") {
      body = FullPage("<iframe src=\"" + site->frames_.origin +
                      "/opener\"></iframe>");
    } else {
      body = FullPage("<div>" + page + "</div>");
    }
    soup_server_message_set_status(message, 200, nullptr);
    soup_server_message_set_response(message, "text/html", SOUP_MEMORY_COPY,
                                     body.data(), body.size());
  }

  Server pages_;
  Server frames_;
  guint16 closed_port_ = 0;
};

// A case ended the runtime, which starts once per process.
bool runtime_ended = false;

class WebKitUser : public User {
 public:
  // A key the user holds goes down once: the X server's repeats would make
  // a press of every wait.
  WebKitUser() {
    XAutoRepeatOff(XDisplay());
    XFlush(XDisplay());
  }

  std::string PageUrl() const override { return kPageUrl; }
  std::string SiteUrl(SitePage page) const override { return site_.Url(page); }

  // The process's one runtime ends: the case runs in a process of its own
  // (main below).
  void ShutDownRuntime() override {
    CefShutdown();
    runtime_ended = true;
  }
  int RequestsFor(SitePage page) override { return site_.RequestsFor(page); }
  std::string HeaderSent(SitePage page, const std::string& name) override {
    return site_.HeaderSent(page, name);
  }
  void ClickPage(CefRefPtr<CefBrowser> browser) override { Click(browser, 1); }

  void RunUntilIdle() override {
    const gint64 start = g_get_monotonic_time();
    gint64 last_work = start;
    for (gint64 now = start;
         now - last_work < kQuietPeriod && now - start < kLongestWait;
         now = g_get_monotonic_time()) {
      if (g_main_context_iteration(nullptr, FALSE))
        last_work = g_get_monotonic_time();
      else
        g_usleep(5 * G_TIME_SPAN_MILLISECOND);
    }
  }

  bool RunUntil(const std::function<bool()>& done) override {
    // Wakes the blocking iterations below, so that the deadline is seen
    // when nothing else comes.
    const guint tick = g_timeout_add(
        50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    const gint64 deadline = g_get_monotonic_time() + kLongestWait;
    bool met = done();
    while (!met && g_get_monotonic_time() < deadline) {
      g_main_context_iteration(nullptr, TRUE);
      met = done();
    }
    g_source_remove(tick);
    return met;
  }

  void ClickCloseButton(CefRefPtr<CefWindow> window) override {
    const Window xid = AwaitManaged(GtkWindowOf(window->GetWindowHandle()));
    if (!xid)
      return;
    // Asks the window manager, which then sends the window its
    // WM_DELETE_WINDOW as for a click on its close button.
    RunCommand({TESSERA_WM_REQUEST, std::to_string(xid), "close"});
  }

  void ClickForPopup(CefRefPtr<CefBrowser> browser) override {
    Click(browser, 1);
  }

  void RightClick(CefRefPtr<CefBrowser> browser) override { Click(browser, 3); }

  void PressKey(CefRefPtr<CefBrowser> browser, UserKey key) override {
    SendKey(browser, "keydown", key);
  }

  void ReleaseKey(CefRefPtr<CefBrowser> browser, UserKey key) override {
    SendKey(browser, "keyup", key);
  }

  // WebKit gives no web process's id to kill it by; its own termination
  // is a kill from outside as far as the page can tell.
  void EndPageProcess(CefRefPtr<CefBrowser> browser) override {
    GtkWindow* window = GtkWindowOf(browser->GetHost()->GetWindowHandle());
    WebKitWebView* web_view = window ? WebViewIn(GTK_WIDGET(window)) : nullptr;
    if (!web_view) {
      ADD_FAILURE() << "no web view in the browser's window";
      return;
    }
    webkit_web_view_terminate_web_process(web_view);
  }

  bool DismissMenu(CefRefPtr<CefBrowser> browser) override {
    // A menu the runtime shows is visible by the time the context-menu
    // signal's emission has returned and the loop has settled.
    RunUntilIdle();
    GtkWindow* window = GtkWindowOf(browser->GetHost()->GetWindowHandle());
    GtkWidget* menu = window ? VisiblePopoverIn(GTK_WIDGET(window)) : nullptr;
    if (!menu)
      return false;
    // Escape reaches the menu once it is on the screen with its grab.
    if (!RunUntil([menu] { return gtk_widget_get_mapped(menu); })) {
      ADD_FAILURE() << "the runtime's menu never came on the screen";
      return true;
    }
    RunUntilIdle();
    RunCommand({"xdotool", "key", "Escape"});
    if (!RunUntil([window] {
          return VisiblePopoverIn(GTK_WIDGET(window)) == nullptr;
        })) {
      ADD_FAILURE() << "the runtime's menu stayed open after Escape";
    }
    RunUntilIdle();
    return true;
  }

 private:
  static const char* KeysymOf(UserKey key) {
    switch (key) {
      case UserKey::kA:
        return "a";
      case UserKey::kS:
        return "s";
      case UserKey::kF9:
        return "F9";
      case UserKey::kControl:
        return "Control_L";
    }
    return "";
  }

  // Real key events of the X server's, which go to the window with the
  // input focus: the browser's window gets it first.
  void SendKey(CefRefPtr<CefBrowser> browser, const char* action, UserKey key) {
    const Window xid =
        AwaitManaged(GtkWindowOf(browser->GetHost()->GetWindowHandle()));
    if (!xid)
      return;
    RunCommand({"xdotool", "windowfocus", "--sync", std::to_string(xid)});
    RunCommand({"xdotool", action, KeysymOf(key)});
    RunUntilIdle();
  }

  // The window's X id once the window manager has it, or 0.
  Window AwaitManaged(GtkWindow* window) {
    Window xid = 0;
    const bool managed = RunUntil([window, &xid] {
      xid = XidOf(window);
      return ManagedByWindowManager(xid);
    });
    if (!managed) {
      ADD_FAILURE() << "the window manager never took the window on";
      return 0;
    }
    return xid;
  }

  void Click(CefRefPtr<CefBrowser> browser, int button) {
    const Window xid =
        AwaitManaged(GtkWindowOf(browser->GetHost()->GetWindowHandle()));
    if (!xid)
      return;
    RunCommand({"xdotool", "mousemove", "--window", std::to_string(xid),
                std::to_string(kClickX), std::to_string(kClickY), "click",
                std::to_string(button)});
  }

  Site site_;
};

}  // namespace

std::unique_ptr<User> StartUser() {
  if (runtime_ended)
    ADD_FAILURE() << "an earlier case ended the runtime; run the cases of "
                  << kRuntimeEndingCases << " one per program";
  return std::make_unique<WebKitUser>();
}

namespace {

// Runs the selected tests in a runtime of their own; the exit status of
// RUN_ALL_TESTS.
int RunInOneRuntime() {
  if (!CefInitialize(CefMainArgs(), CefSettings(), ConformanceApp(), nullptr)) {
    std::fprintf(stderr, "CefInitialize failed with exit code %d\n",
                 CefGetExitCode());
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  if (!runtime_ended)
    CefShutdown();
  return result;
}

// The full names of the tests that end the runtime.
std::vector<std::string> RuntimeEndingTests() {
  std::vector<std::string> names;
  const testing::UnitTest& unit_test = *testing::UnitTest::GetInstance();
  for (int i = 0; i < unit_test.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit_test.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string name =
          std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
      if (g_pattern_match_simple(kRuntimeEndingCases, name.c_str()))
        names.push_back(name);
    }
  }
  return names;
}

// Each test that ends the runtime in a child process forked before anything
// of GTK's or WebKit's runs, one after the other; false when one failed.
bool RunEachApart(const std::vector<std::string>& names) {
  bool passed = true;
  for (const std::string& name : names) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      GTEST_FLAG_SET(filter, name);
      std::_Exit(RunInOneRuntime());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "%s failed in its own process\n", name.c_str());
      passed = false;
    }
  }
  return passed;
}

}  // namespace

// WebKit's web and network processes start once per runtime, so the table
// shares one; a case that ends the runtime gets a process of its own. With
// a filter of the user's, the selected cases share the one runtime.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();
  if (GTEST_FLAG_GET(filter) != "*")
    return RunInOneRuntime();
  const bool apart_passed = RunEachApart(RuntimeEndingTests());
  GTEST_FLAG_SET(filter, std::string("-") + kRuntimeEndingCases);
  const int result = RunInOneRuntime();
  return apart_passed ? result : 1;
}
