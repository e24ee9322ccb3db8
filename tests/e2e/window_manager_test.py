"""What the window manager, or any program on the display that asks it, can
do to the shell's window, end to end, in the build under test
(TESSERA_E2E_PROFILE: "default" or "strict").

One table, one launch: each row asks the window manager for a change, as
a taskbar, a pager or another client can, and says how each build leaves
the window. The default build lets the window manager have its way; the
strict build keeps the one maximised window over the whole work area. In
the default build the test puts the window back itself before the next
row. The last row closes the window through the window manager, which
ends the shell with exit code 0 in both builds."""

import os
import unittest

from e2e_harness import (START_TIMEOUT, TIMEOUT, Page, Session, wait_until)

PROFILE = os.environ.get("TESSERA_E2E_PROFILE", "default")
TITLE = "exam"
START = Page(f"<html><head><title>{TITLE}</title></head>"
             f"<body><h1>EXAM WORK</h1></body></html>")

MAXIMISED = "maximised over the work area"
MINIMISED = "minimised"
RESTORED = "not maximised"
SHADED = "shaded"
MOVED = "maximised elsewhere"
# How long a change the window manager was asked for is given to show.
SETTLE = 2.0

# (row, the requests with their numbers, default build, strict build)
ROWS = [
    ("minimise", [("minimize",)], MINIMISED, MAXIMISED),
    ("unmaximise", [("unmaximize",)], RESTORED, MAXIMISED),
    ("shade", [("shade",)], SHADED, MAXIMISED),
    # A maximised window stays where it is under Openbox in both builds;
    # the rows hold that, should the window manager change.
    ("move and resize", [("moveresize", 100, 100, 400, 300)], MAXIMISED,
     MAXIMISED),
    ("resize as a plain request", [("configure", 50, 50, 300, 200)],
     MAXIMISED, MAXIMISED),
    ("unmaximise, then move and resize at once",
     [("unmaximize",), ("moveresize", 100, 100, 400, 300)], RESTORED,
     MAXIMISED),
    ("minimise and shade at once", [("shade",), ("minimize",)], SHADED,
     MAXIMISED),
]


class WindowManagerTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.session = Session(f"window_manager_{PROFILE}", {"/start": START})
        try:
            env = {"PATH": os.environ["PATH"],
                   "HOME": cls.session.make_dir("home"), "LANG": "C.UTF-8",
                   "XDG_RUNTIME_DIR": cls.session.make_dir("runtime")}
            cls.shell = cls.session.launch(env)
            cls.window = cls.shell.window(title=TITLE, timeout=START_TIMEOUT)
            cls.outcomes = {}
            assert wait_until(lambda: cls.state() == MAXIMISED), cls.state()
            for name, requests, default_build, strict_build in ROWS:
                for request in requests:
                    cls.session.ask_window_manager(cls.window, *request)
                wanted = strict_build if PROFILE == "strict" else default_build
                # Over once the window has changed and is as wanted; a
                # change the window manager makes late, or not at all, is
                # given SETTLE to show.
                seen = set()

                def changed_and_settled():
                    seen.add(cls.state())
                    return len(seen) > 1 and cls.state() == wanted
                wait_until(changed_and_settled, timeout=SETTLE)
                wait_until(lambda: cls.state() == wanted, timeout=TIMEOUT)
                cls.outcomes[name] = cls.state()
                if PROFILE == "default":
                    cls.put_back()
            cls.session.close_through_window_manager(cls.window)
            cls.exit_code = cls.shell.wait_exit()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "shell", None):
            cls.shell.kill()
        cls.session.close()

    @classmethod
    def state(cls):
        net_state = cls.session.xprop(cls.window, "_NET_WM_STATE") or ""
        viewable = "IsViewable" in cls.session.run_x("xwininfo", "-id",
                                                     str(cls.window))
        if "_NET_WM_STATE_SHADED" in net_state:
            return SHADED
        if "_NET_WM_STATE_HIDDEN" in net_state or not viewable:
            return MINIMISED
        if ("_NET_WM_STATE_MAXIMIZED_VERT" not in net_state or
                "_NET_WM_STATE_MAXIMIZED_HORZ" not in net_state):
            return RESTORED
        if (cls.session.outer_geometry(cls.window) !=
                cls.session.work_area()):
            return MOVED
        return MAXIMISED

    @classmethod
    def put_back(cls):
        for request in ["unshade", "activate", "maximize"]:
            cls.session.ask_window_manager(cls.window, request)
        assert wait_until(lambda: cls.state() == MAXIMISED), cls.state()

    def test_each_request_leaves_the_window_as_the_build_says(self):
        column = 3 if PROFILE == "strict" else 2
        for row in ROWS:
            with self.subTest(row=row[0]):
                self.assertEqual(self.outcomes[row[0]], row[column])

    def test_the_window_managers_close_still_ends_the_shell(self):
        self.assertEqual(self.exit_code, 0)


if __name__ == "__main__":
    unittest.main()
