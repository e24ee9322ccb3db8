"""A service manager's stop, end to end: SIGTERM or SIGINT closes the
shell's window without asking the page, and the shell ends with 0, leaving
the home folder as it was. The window manager's close, for contrast, does
ask the page."""

import os
import signal
import time
import unittest

from e2e_harness import (START_TIMEOUT, TIMEOUT, Page, Session, files_under,
                         wait_until)

TITLE = "ready to stop"
# The page reports whether it was asked before going; a click first, as
# WebKit asks only pages the user has touched.
PAGES = {"/start": Page(f"""<html><head><title>{TITLE}</title></head>
<body style="height: 100vh" onclick="document.title = 'touched'">
<script>addEventListener('beforeunload',
  () => fetch('/asked', {{keepalive: true}}));</script></body></html>""")}

# name: (how the shell is stopped, whether the page is asked)
CASES = {
    "sigterm": (lambda session, shell, window:
                shell.process.send_signal(signal.SIGTERM), False),
    "sigint": (lambda session, shell, window:
               shell.process.send_signal(signal.SIGINT), False),
    "window_manager_close": (lambda session, shell, window:
                             session.close_through_window_manager(window),
                             True),
}


class StopSignalsTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.session = Session("stop_signals", PAGES)
        cls.addClassCleanup(cls.session.close)

    def stop(self, name):
        session = self.session
        home = session.make_dir(f"home-{name}")
        env = {"PATH": os.environ["PATH"], "HOME": home, "LANG": "C.UTF-8",
               "XDG_RUNTIME_DIR": session.make_dir(f"runtime-{name}")}
        asked_before = len(session.origin.requests_for("/asked"))
        shell = session.launch(env)
        try:
            window = shell.window(title=TITLE, timeout=START_TIMEOUT)
            home_before = files_under(home)
            session.click(window, 200, 200)
            shell.window(title="touched")
            how, _ = CASES[name]
            stopped_at = time.monotonic()
            how(session, shell, window)
            exit_code = shell.wait_exit(timeout=TIMEOUT)
            print(f"{name}: ended with {exit_code} after"
                  f" {time.monotonic() - stopped_at:.2f} s")
        finally:
            shell.kill()
        # A request made on the way out may arrive after the process ended.
        asked = wait_until(lambda: len(session.origin.requests_for("/asked"))
                           > asked_before, timeout=2)
        return exit_code, bool(asked), home_before, files_under(home)

    def test_each_stop(self):
        for name, (_, page_asked) in CASES.items():
            with self.subTest(name):
                exit_code, asked, home_before, home_after = self.stop(name)
                self.assertEqual(exit_code, 0)
                self.assertEqual(asked, page_asked)
                self.assertEqual(home_after, home_before)


if __name__ == "__main__":
    unittest.main()
