"""Stopping the shell from outside, end to end, in the build under test
(TESSERA_E2E_PROFILE: "default" or "strict"), whatever the page has open.

One table: each row is a way to stop the shell (a service manager's or a
terminal's SIGTERM or SIGINT, the window manager's close) and what the page
has open when it comes: nothing, the print dialog or the file chooser (the
default build's; the strict build shows neither), a leave-page question, an
alert, a script that never returns, and what a service manager or a page
that wants to stay would try. Each row launches the shell, opens its thing
and stops the shell, which must end within 2 s on its own with 0 (or at
once, by the signal, when a second signal follows the first), with every
process it started, and leave no file in the home folder. With nothing open, a signal closes the window without asking
the page, and the window manager's close asks it."""

import os
import signal
import subprocess
import threading
import time
import unittest

from e2e_harness import (START_TIMEOUT, Page, Session, descendants,
                         program_of, user_files, wait_until)

PROFILE = os.environ.get("TESSERA_E2E_PROFILE", "default")

# A stop ends the shell and every process of it within this time, whatever
# the page has open.
ENDED_WITHIN = 2.0
# How long a close the page holds (a leave-page question) is given to end
# the shell anyway.
HELD_FOR = 1.0
# How long a page that said it is about to block is given to block.
ABOUT_TO_BLOCK = 0.3

READY = "ready to stop"
# The page reports when it is asked whether it may go, and holds its answer
# a while: the shell ends a page's process as soon as the page has agreed,
# and a request still on its way to the network process then never leaves.
# (A synchronous request, which would wait for the report, is refused while
# the page is asked.)
ASKED_ON_LEAVE = """addEventListener("beforeunload", () => {
  fetch("/asked", {keepalive: true});
  for (const until = Date.now() + 300; Date.now() < until;) {}
});"""
QUESTION_ON_LEAVE = """addEventListener("beforeunload", (event) => {
  fetch("/asked", {keepalive: true});
  event.preventDefault();
  event.returnValue = "Your answers are not saved.";
});"""
# A page that blocks reports it first, the one way that reaches the test
# before the page's thread stops: a title or an asynchronous request would
# leave only once it runs again.
ABOUT_TO_BLOCK_REPORT = """const report = new XMLHttpRequest();
  report.open("GET", "/blocking", false);
  report.send();"""


def page(on_click="", script="", body=""):
    """The start page: it fills the window, and a click on it (WebKit asks
    only a page the user has touched before it goes) runs `on_click`."""
    return Page(f"""<html><head><title>{READY}</title></head>
<body style="margin: 0; height: 100vh">{body}<script>
document.body.addEventListener("click", () => {{
  document.title = "touched";
  {on_click}
}});
{script}</script></body></html>""")


# What the page has open: its start page, and how the test opens it and
# sees that it is open (the method open_<how> below, given `detail`).
OPENS = {
    "nothing": (page(script=ASKED_ON_LEAVE), "title", "touched"),
    "print_dialog": (page(on_click="window.print();"), "dialog", None),
    "file_chooser": (
        page(body='<input type="file" style="width: 100%; height: 100%">'),
        "dialog", None),
    "leave_page_question": (page(script=QUESTION_ON_LEAVE), "question", None),
    "alert": (page(on_click=ABOUT_TO_BLOCK_REPORT + 'alert("Stay");'),
              "blocking", None),
    "hung_script": (page(on_click=ABOUT_TO_BLOCK_REPORT + "for (;;) {}"),
                    "blocking", None),
    # A page that will not let its print dialog go.
    "print_again_at_once": (page(on_click="for (;;) window.print();"),
                            "dialog", None),
    # A stop that comes right after the start, before the page is there.
    "page_still_loading": (None, "loading", None),
}
# The strict build refuses printing and file choosers: nothing opens.
DEFAULT_BUILD_ONLY = {"print_dialog", "file_chooser", "print_again_at_once"}


def answered_once(event):
    """A start page that answers only once `event` is set."""
    def answer(request):
        event.wait()
        return page()
    return answer


def pending_signals(pid):
    """The mask of the signals sent to process `pid` that none of its
    threads has taken yet."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("ShdPnd:"):
                return int(line.split()[1], 16)
    return 0


def still_running(pids):
    """Those of `pids` still running: one that has ended and waits to be
    reaped runs no program."""
    return [(pid, program) for pid in pids if (program := program_of(pid))]


def signal_shell(*signals):
    """Sends `signals` one after the other, each once the shell has taken
    the one before: signals that wait together count as one."""
    def send(session, shell, window):
        for signal_number in signals:
            wait_until(lambda: not pending_signals(shell.process.pid),
                       interval=0.001)
            shell.process.send_signal(signal_number)
    return send


def signal_every_process(session, shell, window):
    """As a service manager stops a service: every process of it at once,
    WebKit's own among them."""
    for pid in [shell.process.pid] + descendants(shell.process.pid):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


def close_through_window_manager(session, shell, window):
    session.close_through_window_manager(window)


# How the shell is stopped, and the exit codes it may end with: 0 from its
# own stop, or a negated signal when the process ended by it. Of two
# signals, the one whose handler runs second ends the process: a thread
# can take a signal and run its handler after another thread has run the
# next one's.
STOPS = {
    "sigterm": (signal_shell(signal.SIGTERM), {0}),
    "sigint": (signal_shell(signal.SIGINT), {0}),
    "window_manager_close": (close_through_window_manager, {0}),
    "sigterm_to_every_process": (signal_every_process, {0}),
    "sigterm_twice": (signal_shell(signal.SIGTERM, signal.SIGTERM),
                      {-signal.SIGTERM}),
    "sigint_then_sigterm": (signal_shell(signal.SIGINT, signal.SIGTERM),
                            {-signal.SIGINT, -signal.SIGTERM}),
}

ROWS = [(stop, thing)
        for stop in ("sigterm", "sigint", "window_manager_close")
        for thing in OPENS if thing != "page_still_loading"] + [
    ("sigterm", "page_still_loading"),
    ("sigterm_to_every_process", "nothing"),
    ("sigterm_twice", "leave_page_question"),
    ("sigint_then_sigterm", "print_dialog"),
]


class StopSignalsTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.session = Session(f"stop_signals_{PROFILE}", {})
        cls.addClassCleanup(cls.session.close)

    def requests(self, path):
        return len(self.session.origin.requests_for(path))

    def wait_for_request(self, path, count_before, what):
        self.assertTrue(
            wait_until(lambda: self.requests(path) > count_before), what)

    # Opening what the page has open; each returns once it is open.

    def open_title(self, shell, window, title):
        self.session.click(window, 200, 200)
        shell.window(title=title)

    def open_blocking(self, shell, window, detail):
        reports_before = self.requests("/blocking")
        self.session.click(window, 200, 200)
        self.wait_for_request("/blocking", reports_before,
                              "the page did not say it blocks")
        time.sleep(ABOUT_TO_BLOCK)

    def open_dialog(self, shell, window, detail):
        self.session.click(window, 200, 200)
        self.assertTrue(wait_until(shell.dialogs), "no dialog showed")

    def open_question(self, shell, window, detail):
        self.open_title(shell, window, "touched")
        asked_before = self.requests("/asked")
        self.session.close_through_window_manager(window)
        self.wait_for_request("/asked", asked_before, "the page was not asked")
        self.assertFalse(
            wait_until(lambda: shell.process.poll() is not None,
                       timeout=HELD_FOR),
            "the page's question did not hold the first close")

    def open_loading(self, shell, window, detail):
        pass

    def run_row(self, stop, thing):
        session = self.session
        start_page, how, detail = OPENS[thing]
        # The start page of a still loading row answers once the row ends.
        row_ended = threading.Event()
        self.addCleanup(row_ended.set)
        session.origin.pages["/start"] = start_page or answered_once(
            row_ended)
        starts_before = self.requests("/start")
        home = session.make_dir(f"home-{stop}-{thing}")
        env = {"PATH": os.environ["PATH"], "HOME": home, "LANG": "C.UTF-8",
               "XDG_RUNTIME_DIR": session.make_dir(f"runtime-{stop}-{thing}")}
        asked_before = self.requests("/asked")
        shell = session.launch(env)
        self.addCleanup(shell.kill)
        window = shell.window(title=READY if start_page else None,
                              timeout=START_TIMEOUT)
        self.wait_for_request("/start", starts_before,
                              "the start page was not asked for")
        files_before = user_files(home)
        getattr(self, "open_" + how)(shell, window, detail)

        how_to_stop, expected_exit_codes = STOPS[stop]
        processes = descendants(shell.process.pid)
        stopped_at = time.monotonic()
        how_to_stop(session, shell, window)
        try:
            exit_code = shell.wait_exit(timeout=ENDED_WITHIN)
        except subprocess.TimeoutExpired:
            session.screenshot(f"{stop}-{thing}-still-running")
            self.fail(f"still running {ENDED_WITHIN:g} s after the stop")
        print(f"{stop} with {thing} open: ended with {exit_code} after"
              f" {time.monotonic() - stopped_at:.2f} s")
        self.assertIn(exit_code, expected_exit_codes)
        # A page's process stuck in its script must not outlive the shell.
        left = ENDED_WITHIN - (time.monotonic() - stopped_at)
        self.assertTrue(
            wait_until(lambda: not still_running(processes),
                       timeout=max(left, 0.1)),
            f"still running after the shell: {still_running(processes)}")
        self.assertEqual(user_files(home), files_before)
        if thing == "nothing":
            # A request made on the way out may arrive after the process
            # ended.
            asked = wait_until(lambda: self.requests("/asked") > asked_before,
                               timeout=2)
            self.assertEqual(bool(asked), stop == "window_manager_close")


def _add_rows():
    for stop, thing in ROWS:
        if PROFILE == "strict" and thing in DEFAULT_BUILD_ONLY:
            continue
        setattr(StopSignalsTest, f"test_{stop}_with_{thing}",
                lambda self, stop=stop, thing=thing: self.run_row(stop, thing))


_add_rows()

if __name__ == "__main__":
    unittest.main()
