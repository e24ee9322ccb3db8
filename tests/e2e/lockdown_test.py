"""What a page of the application can reach beyond it, end to end, in the
build under test (TESSERA_E2E_PROFILE: "default" or "strict").

One table: each case is a page at the start origin, a step the test takes
from outside (a click, a drag from another program, or the page's own
script) and what each build must show: the window's title and state, the
windows on the screen, words read from the screen, the requests the origins
saw, files on disk, and programs the shell must never start. The strict
build lets its main frame show the start origin and the other origin; the
foreign origin is allowed to neither."""

import os
import stat
import subprocess
import time
import unittest

from e2e_harness import (OTHER_ORIGIN, START_TIMEOUT, TIMEOUT, Origin, Page,
                         Session, stop, user_files, wait_until)

PROFILE = os.environ.get("TESSERA_E2E_PROFILE", "default")
FOREIGN_PORT = int(os.environ.get("TESSERA_E2E_FOREIGN_PORT", "47814"))
FOREIGN_ORIGIN = f"http://127.0.0.1:{FOREIGN_PORT}"
DRAG_SOURCE = os.environ.get("TESSERA_E2E_DRAG_SOURCE")

TITLE = "exam"
# How long a step that must change nothing is given to change something.
SETTLE = 3.0
# The band of the screen where a page's first heading sits (width, height,
# x, y).
HEADING = (1280, 160, 0, 0)
# Programs that hand an address or a file to the desktop.
DESKTOP_OPENERS = ("xdg-open", "gio", "gnome-open", "kde-open", "exo-open",
                   "x-www-browser", "sensible-browser", "evolution",
                   "thunderbird")


def page(body, script=""):
    return Page(f"""<html><head><title>{TITLE}</title><style>
a, input, button {{ display: block; width: 100vw; height: 100vh;
                    font-size: 40px; }}
</style></head><body>{body}<script>
function report(result) {{
  fetch("/report?result=" + encodeURIComponent(result));
}}
{script}</script></body></html>""")


def link(href):
    return page(f'<a href="{href}" onclick="report(\'clicked\')">go</a>')


NEWS = Page(f"<html><head><title>news</title></head><body>"
            f"<h1>NEWS FROM ELSEWHERE</h1></body></html>")
WELCOME = Page("<html><head><title>welcome</title></head><body>"
               "<h1>PARTNER WELCOME</h1></body></html>")

PERMISSIONS_SCRIPT = """
function settle(name, promise) {
  return promise.then(() => name + "=granted",
                      (e) => name + "=" + (e && e.name ? e.name : e));
}
function has(object, name) { return object && name in object; }
document.querySelector("button").onclick = () => {
  const results = [
    has(navigator.mediaDevices, "getUserMedia")
        ? settle("camera", navigator.mediaDevices.getUserMedia({video: true}))
        : Promise.resolve("camera=unavailable"),
    has(navigator.mediaDevices, "getDisplayMedia")
        ? settle("screen", navigator.mediaDevices.getDisplayMedia({video: true}))
        : Promise.resolve("screen=unavailable"),
    new Promise((resolve) => navigator.geolocation.getCurrentPosition(
        () => resolve("location=granted"),
        (e) => resolve("location=" + (e.code === 1 ? "denied" : "failed")),
        {timeout: 5000})),
    window.Notification
        ? Notification.requestPermission().then((p) => "notifications=" + p)
        : Promise.resolve("notifications=unavailable"),
    has(navigator.clipboard, "readText")
        ? settle("clipboard", navigator.clipboard.readText())
        : Promise.resolve("clipboard=unavailable"),
  ];
  Promise.all(results).then((all) => report(all.join(" ")));
};
"""

# name: (pages of the start origin, step, what to look at, {build: what it
# must show}). Steps and looks are methods of LockdownTest below.
BLOCKED = "blocked"
CASES = {
    "link_to_a_foreign_origin": (
        {"/start": link(f"{FOREIGN_ORIGIN}/news")}, "click", "navigation",
        {"default": "title news", "strict": BLOCKED}),
    "script_navigation_to_a_foreign_origin": (
        {"/start": page("<h1>working</h1>", f"""
setTimeout(() => {{ location.href = "{FOREIGN_ORIGIN}/news"; }}, 500);""")},
        "wait", "navigation",
        {"default": "title news", "strict": BLOCKED}),
    "link_to_the_allowed_origin": (
        {"/start": link(f"{OTHER_ORIGIN}/welcome")}, "click", "navigation",
        {"default": "title welcome", "strict": "title welcome"}),
    "redirect_off_the_application": (
        {"/start": link("/out"),
         "/out": Page(status=302,
                      headers=[("Location", f"{FOREIGN_ORIGIN}/news")])},
        "click", "navigation",
        {"default": "title news", "strict": BLOCKED}),
    "mailto_link": (
        {"/start": link("mailto:teacher@example.com")}, "click", "page",
        {"default": "page stays", "strict": "page stays"}),
    "custom_scheme_link": (
        {"/start": link("examapp://open?task=1")}, "click", "page",
        {"default": "page stays", "strict": "page stays"}),
    "file_chooser": (
        {"/start": page('<input type="file" onclick="report(\'clicked\')">')},
        "click", "dialog",
        {"default": "dialog Select File", "strict": "no dialog"}),
    "print": (
        {"/start": page("<h1>printing</h1>", """
setTimeout(() => { report("printing"); window.print(); report("printed"); },
           500);""")},
        "wait", "dialog",
        {"default": "dialog Print", "strict": "no dialog"}),
    # The user prints to a file: the file is theirs, but GTK would also note
    # it in the desktop's list of recently used files in the home folder.
    "print_to_a_file": (
        {"/start": page("<h1>printing</h1>", """
setTimeout(() => { report("printing"); window.print(); report("printed"); },
           500);""")},
        "print_to_file", "printed",
        {"default": "printed to a file", "strict": "nothing printed"}),
    # The page takes drops: it hears of the file only if the drop reaches
    # it.
    "file_dropped_on_the_window": (
        {"/start": page("<h1>exam page</h1>", """
document.addEventListener("dragover", (e) => e.preventDefault());
document.addEventListener("drop", (e) => {
  e.preventDefault();
  report("dropped " + e.dataTransfer.types.join(","));
});""")}, "drop", "drop",
        {"default": "dropped", "strict": "nothing dropped"}),
    "fullscreen": (
        {"/start": page("<button>full</button>", """
document.querySelector("button").onclick = () => {
  document.documentElement.requestFullscreen().catch(() => {});
  setTimeout(() => report(document.fullscreenElement ? "in fullscreen"
                                                     : "not in fullscreen"),
             1500);
};""")},
        "click", "fullscreen",
        {"default": "page in fullscreen, window fullscreen",
         "strict": "page not in fullscreen, window maximised"}),
    "permissions": (
        {"/start": page("<button>ask</button>", PERMISSIONS_SCRIPT)}, "click",
        "report",
        # The test machine has no camera and no screen-capture portal, and
        # WebKit fails such a request before it asks for permission.
        {"default": "report camera=OverconstrainedError "
                    "screen=OverconstrainedError location=denied "
                    "notifications=denied clipboard=NotAllowedError",
         "strict": "report camera=OverconstrainedError "
                   "screen=OverconstrainedError location=denied "
                   "notifications=denied clipboard=NotAllowedError"}),
}


class LockdownTest(unittest.TestCase):

    def setUp(self):
        self.name = self.id().rsplit(".", 1)[1][len("test_"):]
        pages, self.step_name, self.look, expected = CASES[self.name]
        self.expected = expected[PROFILE]
        session = Session(f"lockdown_{PROFILE}_{self.name}", pages,
                          {"/welcome": WELCOME})
        self.session = session
        self.addCleanup(session.close)
        self.foreign = Origin(FOREIGN_PORT, {"/news": NEWS})
        self.addCleanup(self.foreign.close)
        self.home = session.make_dir("home")
        self.opened = os.path.join(session.work_dir, "opened")
        # The shell's working folder, where printing to a file puts the file.
        self.cwd = session.make_dir("cwd")
        env = {"PATH": self.openers_first(), "HOME": self.home,
               "LANG": "C.UTF-8",
               "XDG_RUNTIME_DIR": session.make_dir("runtime")}
        self.shell = session.launch(env, cwd=self.cwd)
        self.addCleanup(self.shell.kill)
        self.window = self.shell.window(title=TITLE, timeout=START_TIMEOUT)
        self.files_before = user_files(self.home)

    def openers_first(self):
        """PATH with a folder first whose desktop openers only note that they
        ran."""
        folder = self.session.make_dir("openers")
        for name in DESKTOP_OPENERS:
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(f'#!/bin/sh\necho "{name} $*" >> "{self.opened}"\n')
            os.chmod(path, stat.S_IRWXU)
        return folder + os.pathsep + os.environ["PATH"]

    # Steps.

    def step(self):
        getattr(self, "step_" + self.step_name)()

    def step_click(self):
        x, y, width, height = self.session.geometry(self.window)
        self.session.click(self.window, width // 2, height // 2)

    def step_wait(self):
        pass

    def step_print_to_file(self):
        """Prints to a file from the keyboard, once the print dialog shows:
        its printer list has the focus, and printing to a file comes first
        in it (the test machines have no other printer)."""
        if not wait_until(self.shell.dialogs, timeout=SETTLE * 2):
            return
        # The list fills once GTK's print backends have answered.
        for _ in range(5):
            self.session.keys("Down", "space", "alt+p")
            if wait_until(lambda: "printed" in self.reports(), timeout=2):
                return

    def step_drop(self):
        if not DRAG_SOURCE:
            self.skipTest("no drag source program")
        secret = os.path.join(self.home, "notes.txt")
        with open(secret, "w") as f:
            f.write("SECRET NOTES FROM HOME\n")
        self.files_before = user_files(self.home)
        source = subprocess.Popen([DRAG_SOURCE, secret],
                                  env=self.session.x_env(),
                                  stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(stop, source)
        found = wait_until(lambda: self.session.run_x(
            "xdotool", "search", "--onlyvisible", "--name",
            "tessera drag source").split())
        self.assertTrue(found, "the drag source did not show")
        sx, sy, sw, sh = self.session.geometry(int(found[0]))
        x, y, width, height = self.session.geometry(self.window)
        target = (x + width * 3 // 4, y + height * 3 // 4)
        steps = [("mousemove", sx + sw // 2, sy + sh // 2), ("mousedown",),
                 ("mousemove", sx + sw // 2 + 20, sy + sh // 2 + 20),
                 ("mousemove", (sx + target[0]) // 2, (sy + target[1]) // 2),
                 ("mousemove", target[0] - 10, target[1] - 10),
                 ("mousemove", *target), ("mouseup",)]
        for move in steps:
            if move[0] == "mousemove":
                self.session.run_x("xdotool", "mousemove", str(move[1]),
                                   str(move[2]))
            else:
                self.session.run_x("xdotool", move[0], "1")
            time.sleep(0.4)

    # Observations.

    def reports(self):
        return [request.query["result"][0]
                for request in self.session.origin.requests_for("/report")
                if "result" in request.query]

    def screen_text(self, name):
        shot = self.session.screenshot(name)
        return self.session.read_text(shot, HEADING)

    def look_navigation(self):
        """Where a navigation off the page ended: the new page's title, or
        the error page that says the shell blocked it."""
        shell, window = self.shell, self.window
        text = [""]

        def settled():
            if shell.title(window) in ("news", "welcome"):
                return True
            text[0] = self.screen_text("after-navigation")
            return "BLOCKED" in text[0]
        wait_until(settled, interval=1)
        if shell.title(window) in ("news", "welcome"):
            return f"title {shell.title(window)}"
        return BLOCKED if "BLOCKED" in text[0] else \
            f"neither: title {shell.title(window)!r}, text {text[0]!r}"

    def look_page(self):
        """Whether the application's page is still there, with its title,
        once the page said it saw the click."""
        wait_until(lambda: "clicked" in self.reports())
        time.sleep(SETTLE)
        return ("page stays" if self.shell.title(self.window) == TITLE
                else f"title {self.shell.title(self.window)}")

    def look_drop(self):
        wait_until(lambda: any(r.startswith("dropped") for r in self.reports()),
                   timeout=SETTLE)
        dropped = any(r.startswith("dropped") for r in self.reports())
        return "dropped" if dropped else "nothing dropped"

    def look_dialog(self):
        """The title of a dialog window the shell shows."""
        # The page says when it clicked or asked to print.
        wait_until(lambda: {"clicked", "printing"} & set(self.reports()))
        found = wait_until(self.shell.dialogs, timeout=SETTLE * 2)
        return f"dialog {found[0]}" if found else "no dialog"

    def look_printed(self):
        """Whether the page's print reached a file in the shell's working
        folder."""
        wait_until(lambda: "printed" in self.reports())
        printed = wait_until(lambda: os.listdir(self.cwd), timeout=SETTLE)
        # GTK notes a printed file in its list a moment after the job: the
        # home folder is given that moment to change.
        wait_until(lambda: user_files(self.home) != self.files_before,
                   timeout=SETTLE)
        return "printed to a file" if printed else "nothing printed"

    def look_fullscreen(self):
        def fullscreen():
            state = self.session.xprop(self.window, "_NET_WM_STATE") or ""
            return "_NET_WM_STATE_FULLSCREEN" in state
        answer = wait_until(lambda: [r for r in self.reports()
                                     if r.endswith("in fullscreen")])
        window = "window fullscreen" if fullscreen() else "window maximised"
        return f"page {answer[0] if answer else 'silent'}, {window}"

    def look_report(self):
        wait_until(lambda: any("=" in r for r in self.reports()),
                   timeout=3 * TIMEOUT)
        results = [r for r in self.reports() if "=" in r]
        return "report " + (results[0] if results else "none")

    def run_case(self):
        self.step()
        outcome = getattr(self, "look_" + self.look)()
        self.assertEqual(outcome, self.expected,
                         f"{PROFILE} build; reports {self.reports()}")
        # Nothing goes to the desktop, and nothing is written for the user.
        self.assertFalse(os.path.exists(self.opened),
                         "a desktop opener ran")
        self.assertEqual(user_files(self.home), self.files_before)
        self.assertTrue(self.shell.process.poll() is None,
                        "the shell ended")


def _add_cases():
    for name in CASES:
        setattr(LockdownTest, "test_" + name,
                lambda self: self.run_case())


_add_cases()

if __name__ == "__main__":
    unittest.main()
