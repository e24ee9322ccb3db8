"""The shell on Wayland, end to end, under two compositors nested in Xvfb
(see wayland_session.py): cage, the kiosk session's compositor, and sway,
which closes windows on request.

Under each, one launch without an X display: the start page loads, with the
product token in the User-Agent; the window covers the compositor's output;
blocked keys never reach the page while others do; right-clicks show no
menu; the capture mark, which only an X11 window carries, is left out with a
record saying so; the window closes and the shell ends with exit code 0:
under sway when the compositor closes it, under cage, which never closes a
window, when the user clicks the close button of GTK's title bar.

And a start where the web process could not reach the compositor from its
sandbox ends with an error record and exit code 1, not WebKit's abort."""

import os
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from e2e_harness import (START_TIMEOUT, TIMEOUT, Display, Page, Session,
                         assert_start_failure,
                         Shell, wait_until)
from wayland_session import Cage, Sway
from window_and_input_test import (BLOCKED_KEYS, IMAGE, PASSING_KEY_NAMES,
                                   PASSING_KEYS, RIGHT_CLICKS, SENTINEL_KEY,
                                   START, UNCHANGED_BY_RIGHT_CLICK)

# Reports each size the page takes, the screen's size and where the image
# is in the page, as WebKit sees them. (The window's outer size is of no use:
# WebKit keeps the size the window had before the compositor maximised it.)
SIZE_REPORTER = b"""<script>
function reportSize() {
  const image = document.getElementById('image').getBoundingClientRect();
  fetch('/size?' + new URLSearchParams({
      page: innerWidth + 'x' + innerHeight,
      screen: screen.width + 'x' + screen.height,
      image: image.left + 'x' + image.top}));
}
addEventListener('load', reportSize);
addEventListener('resize', reportSize);
</script>"""

# The X tests' start page, which reports keys and context menus, with the
# sizes.
PAGES = {
    "/start": Page(START.body.replace(b"</body>", SIZE_REPORTER + b"</body>")),
    "/image.svg": IMAGE,
}

SIZES = ["page", "screen", "image"]

# The image's colour, which nothing else on the start page has.
IMAGE_COLOUR = "#cc3333"

# The window's Wayland application id: the program's file name.
APP_ID = os.path.basename(os.environ["TESSERA_E2E_SHELL"])

AFFINITY_RECORD = 'display affinity "monitor" not marked'


def image_size(path):
    """(width, height) of an image."""
    out = subprocess.run(["identify", "-format", "%w %h", path],
                         capture_output=True, text=True, check=True,
                         timeout=TIMEOUT).stdout
    return tuple(int(v) for v in out.split())


def find_image(screenshot):
    """(x, y) of the start page's image in a screenshot, or None when the
    screenshot does not show it."""
    box = subprocess.run(
        ["convert", screenshot, "-fuzz", "10%", "-fill", "black", "+opaque",
         IMAGE_COLOUR, "-format", "%@", "info:"], capture_output=True,
        text=True, check=True, timeout=TIMEOUT).stdout
    size, x, y = box.split("+")
    return None if size == "0x0" else (int(x), int(y))


def shell_env(home, **reach):
    """A shell's environment: no X display, and what `reach` gives it to
    find the compositor."""
    return dict({"PATH": os.environ["PATH"], "HOME": home, "LANG": "C.UTF-8",
                 "GDK_BACKEND": "wayland", "GTK_A11Y": "none"}, **reach)


class WaylandScenario:
    """One launch under the compositor COMPOSITOR, which close_window
    ends."""

    COMPOSITOR = None
    # Whether the compositor leaves the window's title bar to GTK, which
    # then draws it above the page.
    CLIENT_TITLE_BAR = None

    @classmethod
    def close_window(cls):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        cls.session = Session(f"wayland_{cls.COMPOSITOR.name}", PAGES)
        # Runs even when setting up fails.
        cls.addClassCleanup(cls.session.close)
        session = cls.session
        cls.compositor = cls.COMPOSITOR(session.display, session.work_dir,
                                        session.artifacts)
        cls.addClassCleanup(cls.compositor.close)
        cls.window = cls.compositor.output_window()
        cls.output_size = image_size(cls.screenshot("output"))
        cls.shell = Shell(session, shell_env(session.make_dir("home"),
                                             **cls.compositor.client_env()))
        try:
            cls.run_scenario()
        finally:
            cls.shell.kill()

    @classmethod
    def screenshot(cls, name):
        return cls.compositor.screenshot(
            os.path.join(cls.session.artifacts, name + ".png"))

    @classmethod
    def sizes(cls):
        """The last size the page reported: {name: (width, height)}."""
        reports = cls.session.origin.requests_for("/size")
        if not reports:
            return {}
        query = reports[-1].query
        return {name: tuple(int(float(v)) for v in query[name][0].split("x"))
                for name in SIZES}

    @classmethod
    def run_scenario(cls):
        session = cls.session
        shell = cls.shell
        window = cls.window
        cls.user_agents = session.origin.wait_for(
            "/start", timeout=START_TIMEOUT).header_values("User-Agent")
        session.origin.wait_for("/image.svg")
        # The window is maximised once it shows.
        wait_until(lambda: cls.sizes().get("page", (0, 0))[0] ==
                   cls.output_size[0])
        cls.page_sizes = cls.sizes()
        # The page shows a little later.
        image = wait_until(lambda: find_image(cls.screenshot("start")))
        if not image:
            raise AssertionError("the start page never showed on the output;"
                                 f" see {session.artifacts}/start.png")
        in_page = cls.page_sizes["image"]
        cls.page_origin = (image[0] - in_page[0], image[1] - in_page[1])

        # A pointer over the window keeps the keyboard there.
        session.pointer_to(window, *cls.on_screen(RIGHT_CLICKS["link"]))
        session.keys(*BLOCKED_KEYS, *PASSING_KEYS, SENTINEL_KEY)
        wait_until(lambda: any(r.query.get("key") == [SENTINEL_KEY]
                               for r in session.origin.requests_for("/key")))
        cls.keys_seen = [r.query["key"][0]
                         for r in session.origin.requests_for("/key")]

        cls.pixels_changed_by_menu = {}
        for target, place in RIGHT_CLICKS.items():
            x, y = cls.on_screen(place)
            session.pointer_to(window, x, y)
            time.sleep(0.3)
            before = cls.screenshot("before-right-click-" + target)
            session.click(window, x, y, button=3)
            wait_until(lambda: any(r.query.get("target") == [target]
                                   for r in session.origin.requests_for(
                                       "/contextmenu")), timeout=5)
            # Time for a menu to show, were there one.
            time.sleep(0.5)
            after = cls.screenshot("right-click-" + target)
            if target in UNCHANGED_BY_RIGHT_CLICK:
                cls.pixels_changed_by_menu[target] = (
                    session.differing_pixels(before, after))
        # A click beside the elements has no target.
        cls.context_menu_targets = [
            r.query.get("target", [""])[0]
            for r in session.origin.requests_for("/contextmenu")]

        cls.close_window()
        cls.exit_code = shell.wait_exit()
        cls.stderr = shell.stderr()

    @classmethod
    def on_screen(cls, place):
        """Where a place in the page is on the output."""
        return tuple(a + b for a, b in zip(cls.page_origin, place))

    def test_user_agent_carries_the_product_token(self):
        self.assertEqual(len(self.user_agents), 1)
        self.assertTrue(self.user_agents[0].endswith(b" Tessera/1.0"),
                        self.user_agents[0])

    def test_window_covers_the_output(self):
        width, height = self.output_size
        self.assertEqual(self.page_sizes["screen"], self.output_size)
        x, y = self.page_origin
        page_width, page_height = self.page_sizes["page"]
        # The page reaches the output's left, right and bottom edges.
        self.assertEqual((x, x + page_width, y + page_height),
                         (0, width, height))
        # Above it, the window's title bar, if GTK draws one.
        if self.CLIENT_TITLE_BAR:
            self.assertGreater(y, 0)
        else:
            self.assertEqual(y, 0)

    def test_blocked_keys_never_reach_the_page_and_others_do(self):
        seen = [key for key in self.keys_seen if key != "Shift"]
        self.assertEqual(seen, PASSING_KEY_NAMES + [SENTINEL_KEY])

    def test_right_clicks_show_no_menu(self):
        # The page saw each right-click, so each one reached the browser.
        self.assertEqual(self.context_menu_targets, list(RIGHT_CLICKS))
        self.assertEqual(self.pixels_changed_by_menu,
                         {target: 0 for target in UNCHANGED_BY_RIGHT_CLICK})

    def test_capture_mark_is_left_out_with_a_record(self):
        self.assertTrue(
            any(line.startswith("[WARNING:") and AFFINITY_RECORD in line
                for line in self.stderr.splitlines()), self.stderr)

    def test_shell_ends_with_zero(self):
        self.assertEqual(self.exit_code, 0, self.stderr)


class UnderCageTest(WaylandScenario, unittest.TestCase):
    COMPOSITOR = Cage
    # Run without -d, as the kiosk session runs it.
    CLIENT_TITLE_BAR = True

    @classmethod
    def close_window(cls):
        # cage closes no window: the user does, with the close button that
        # ends GTK's title bar, as wide as the bar is high.
        title_bar = cls.page_origin[1]
        cls.session.click(cls.window, cls.output_size[0] - title_bar // 2,
                          title_bar // 2)


class UnderSwayTest(WaylandScenario, unittest.TestCase):
    COMPOSITOR = Sway
    CLIENT_TITLE_BAR = False

    @classmethod
    def close_window(cls):
        cls.compositor.close_window(APP_ID)


# name: (what the shell is given to reach the compositor, from the path of
# the compositor's socket and a connection to it; what the error record must
# say, {runtime_dir} standing for the shell's runtime folder and {socket} for
# the compositor's socket)
START_FAILURES = {
    # libwayland connects to a path as it is; WebKit binds only a name
    # under the runtime folder into the sandbox.
    "display_named_by_its_path": (
        lambda path, connection: {"WAYLAND_DISPLAY": path},
        "WAYLAND_DISPLAY={socket} is a path"),
    # What a compositor that starts its client hands it: a connection, and
    # no socket in the client's runtime folder.
    "connection_handed_over": (
        lambda path, connection: {"WAYLAND_SOCKET": str(connection)},
        "the Wayland display's socket {runtime_dir}/wayland-0 is missing"
        " (WAYLAND_DISPLAY unset)"),
}


class StartWithoutTheSocketTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        artifacts = os.path.join(
            os.environ.get("TESSERA_E2E_ARTIFACTS", tempfile.gettempdir()),
            "wayland_start")
        shutil.rmtree(artifacts, ignore_errors=True)
        os.makedirs(artifacts)
        work_dir = tempfile.mkdtemp(prefix="tessera-e2e-wayland-start-")
        cls.addClassCleanup(shutil.rmtree, work_dir, ignore_errors=True)
        cls.display = Display(artifacts)
        cls.addClassCleanup(cls.display.close)
        cls.compositor = Cage(cls.display, work_dir, artifacts)
        cls.addClassCleanup(cls.compositor.close)

    def test_each_unreachable_socket_is_an_error_record_and_exit_code_one(
            self):
        path = os.path.join(self.compositor.runtime_dir,
                            self.compositor.socket_name)
        for name, (reach, record) in START_FAILURES.items():
            with self.subTest(name), \
                    tempfile.TemporaryDirectory() as home, \
                    tempfile.TemporaryDirectory() as runtime_dir, \
                    socket.socket(socket.AF_UNIX) as connection:
                connection.connect(path)
                env = shell_env(home, XDG_RUNTIME_DIR=runtime_dir,
                                **reach(path, connection.fileno()))
                result = subprocess.run(
                    [os.environ["TESSERA_E2E_SHELL"]], env=env,
                    pass_fds=(connection.fileno(),), capture_output=True,
                    text=True, timeout=TIMEOUT)
                record = record.format(runtime_dir=runtime_dir, socket=path)
                assert_start_failure(self, result, record)


if __name__ == "__main__":
    unittest.main()
