"""A page whose web process dies comes back by itself, end to end.

The test kills the shell's web process as the system would (SIGKILL): the
origin sees the page requested again, three times; the fourth death within
the minute leaves the page that says it stopped working, read from the
screen; the window manager's close still ends the shell with 0."""

import os
import signal
import unittest

from e2e_harness import START_TIMEOUT, TIMEOUT, Page, Session, wait_until

TITLE = "exam in progress"
PAGES = {"/start": Page(f"""<html><head><title>{TITLE}</title></head>
<body><h1>Question 1</h1></body></html>""")}
RELOADS = 3
# The text band where the stopped page's heading sits, in screen pixels
# (width, height, x, y).
HEADING = (1280, 120, 0, 0)


class CrashRecoveryTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        session = Session("crash_recovery", PAGES)
        cls.session = session
        cls.addClassCleanup(session.close)
        env = {"PATH": os.environ["PATH"], "HOME": session.make_dir("home"),
               "LANG": "C.UTF-8",
               "XDG_RUNTIME_DIR": session.make_dir("runtime")}
        shell = session.launch(env)
        try:
            cls.run_scenario(shell)
        finally:
            shell.kill()

    @classmethod
    def run_scenario(cls, shell):
        session = cls.session
        window = shell.window(title=TITLE, timeout=START_TIMEOUT)
        cls.loads_after_kill = []
        for _ in range(RELOADS + 1):
            loads = len(session.origin.requests_for("/start"))
            cls.kill_web_processes(shell)
            # A reload shows as one more request, and a fresh page process.
            wait_until(lambda: len(session.origin.requests_for("/start"))
                       > loads and shell.web_processes())
            cls.loads_after_kill.append(
                len(session.origin.requests_for("/start")))
        shot = [None]

        def stopped_page_shown():
            shot[0] = session.screenshot("after-last-kill")
            return "stopped working" in session.read_text(shot[0], HEADING)
        cls.stopped_shown = wait_until(stopped_page_shown, interval=1)
        cls.heading = session.read_text(shot[0], HEADING)
        cls.loads_at_end = len(session.origin.requests_for("/start"))
        cls.windows = shell.windows()
        session.close_through_window_manager(window)
        cls.exit_code = shell.wait_exit(timeout=TIMEOUT)

    @classmethod
    def kill_web_processes(cls, shell):
        processes = wait_until(shell.web_processes)
        if not processes:
            raise AssertionError("the shell runs no web process")
        for pid in processes:
            os.kill(pid, signal.SIGKILL)

    def test_each_of_three_deaths_brings_a_reload(self):
        # The first load, then one per death; the fourth brings none.
        self.assertEqual(self.loads_after_kill[:RELOADS], [2, 3, 4])
        self.assertEqual(self.loads_at_end, 1 + RELOADS)

    def test_the_fourth_death_shows_why_the_page_stopped(self):
        self.assertTrue(self.stopped_shown, self.heading)
        self.assertIn("crashed", self.heading)
        self.assertIn(f"{self.session.origin.url}/start", self.heading)
        self.assertEqual(len(self.windows), 1)

    def test_closing_the_window_still_ends_the_process_with_zero(self):
        self.assertEqual(self.exit_code, 0)


if __name__ == "__main__":
    unittest.main()
