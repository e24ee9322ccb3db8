// The conformance cases' user on the webkit engine, in an X session with a
// window manager: the runtime is initialised once for the whole program,
// the cases run its GLib main loop themselves, and the user's clicks and
// keys are real X input through xdotool.

#include <cstdio>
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

class WebKitUser : public User {
 public:
  std::string PageUrl() const override { return kPageUrl; }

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
    RunCommand({TESSERA_WM_CLOSE, std::to_string(xid)});
  }

  void ClickForPopup(CefRefPtr<CefBrowser> browser) override {
    Click(browser, 1);
  }

  void RightClick(CefRefPtr<CefBrowser> browser) override { Click(browser, 3); }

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
};

}  // namespace

std::unique_ptr<User> StartUser() {
  return std::make_unique<WebKitUser>();
}

// WebKit's web and network processes start once per runtime, so the whole
// table shares one.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();
  if (!CefInitialize(CefMainArgs(), CefSettings(), ConformanceApp(), nullptr)) {
    std::fprintf(stderr, "CefInitialize failed with exit code %d\n",
                 CefGetExitCode());
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  CefShutdown();
  return result;
}
