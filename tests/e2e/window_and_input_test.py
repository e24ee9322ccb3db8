"""The shell's window and what the user can do in it, end to end.

One launch under a window manager: the start page opens in one window that
covers the work area, flagged for capture, titled by the page and then by
the page's script, with the product token in the User-Agent; blocked keys
never reach the page while others do; right-clicks show no menu; a new-tab
link, window.open and both of them from a frame of another origin load in
the same window's main frame; an unresolvable host shows the error page on
the screen; the window manager's close ends the process with exit code 0.

And a start without a display ends with an error message, not a crash."""

import os
import re
import subprocess
import tempfile
import time
import unittest

from e2e_harness import (OTHER_ORIGIN, START_ORIGIN, START_TIMEOUT, TIMEOUT,
                         Page, Session, wait_until)

# Every element at a fixed place in the window, for the pointer.
STYLE = """<style>
body { margin: 0; font: 24px sans-serif; }
a, a:active { color: #1a0dab; }
#link { position: absolute; left: 20px; top: 20px; }
#blank { position: absolute; left: 400px; top: 20px; }
#image { position: absolute; left: 20px; top: 100px; width: 80px; height: 80px; }
#field { position: absolute; left: 20px; top: 220px; width: 300px; height: 40px; }
#text { position: absolute; left: 20px; top: 300px; margin: 0; }
#open, #frame { position: absolute; left: 0; top: 0; width: 400px;
  height: 300px; border: 0; display: block; }
</style>"""

# Sent last: once the page has seen it, it has seen everything before it.
SENTINEL_KEY = "x"
TITLE_AFTER_KEYS = "e2e keys seen"

# Reports each key-down and each context-menu event to the origin; the
# sentinel key also retitles the page.
REPORTER = f"""<script>
document.addEventListener('keydown', e => {{
  fetch('/key?' + new URLSearchParams(
      {{key: e.key, ctrl: e.ctrlKey, shift: e.shiftKey}}));
  if (e.key === '{SENTINEL_KEY}') document.title = '{TITLE_AFTER_KEYS}';
}});
document.addEventListener('contextmenu', e => fetch(
    '/contextmenu?' + new URLSearchParams({{target: e.target.id}})));
</script>"""

START = Page(f"""<html><head><title>e2e start</title>{STYLE}</head><body>
<a id="link" href="/linked">a link</a>
<a id="blank" href="/blank-target" target="_blank">a new-tab link</a>
<img id="image" src="/image.svg">
<input id="field">
<p id="text">some plain words</p>
{REPORTER}</body></html>""")

IMAGE = Page("""<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80">
<rect width="80" height="80" fill="#c33"/></svg>""", "image/svg+xml")

BLANK_TARGET = Page(f"""<html><head><title>blank target</title>{STYLE}
</head><body><button id="open" onclick="window.open('/opened-by-click',
'elsewhere', 'width=300,height=200')">open a window</button></body></html>""")

OPENED_BY_CLICK = Page("""<html><head><title>opened by click</title></head>
<body><script>setTimeout(() => window.open('/opened-by-script'), 100);
</script></body></html>""")


def framing_page(title, frame_url):
    """A page that shows `frame_url` where the pointer clicks, and adds to
    its title once the frame has loaded."""
    return Page(f"""<html><head><title>{title}</title>{STYLE}</head><body>
<iframe id="frame" src="{frame_url}"
 onload="document.title = '{title}, frame loaded'"></iframe></body></html>""")


def framed_page(control):
    """A page of the other origin that is all `control`."""
    return Page(f"""<html><head>{STYLE}</head><body>{control}</body></html>""")


# The host never resolves: the .invalid domain is reserved for that.
UNRESOLVABLE_URL = "http://nowhere.invalid/"

FROM_FRAME_OPEN = Page(f"""<html><head><title>from frame open</title>{STYLE}
</head><body><a id="open" href="{UNRESOLVABLE_URL}">a page that fails</a>
</body></html>""")

PAGES = {
    "/start": START,
    "/image.svg": IMAGE,
    "/blank-target": BLANK_TARGET,
    "/opened-by-click": OPENED_BY_CLICK,
    "/opened-by-script": framing_page("opened by script",
                                      f"{OTHER_ORIGIN}/frame-link"),
    "/from-frame-link": framing_page("from frame link",
                                     f"{OTHER_ORIGIN}/frame-open"),
    "/from-frame-open": FROM_FRAME_OPEN,
}

OTHER_PAGES = {
    "/frame-link": framed_page(
        f"""<a id="open" href="{START_ORIGIN}/from-frame-link"
        target="_blank">a new-tab link in a frame</a>"""),
    "/frame-open": framed_page(
        f"""<button id="open" onclick="window.open(
        '{START_ORIGIN}/from-frame-open')">open a window</button>"""),
}

BLOCKED_KEYS = ["F12", "ctrl+c", "ctrl+v", "ctrl+p", "shift+s", "F1", "F7",
                "Print"]
PASSING_KEYS = ["a", "v", "z", "braceleft", "shift+a", "F5", "F11"]
# What the page sees of PASSING_KEYS, Shift key-downs left out.
PASSING_KEY_NAMES = ["a", "v", "z", "{", "A", "F5", "F11"]

# Where to right-click, by element: (x, y) in the window. The text is
# selected first.
RIGHT_CLICKS = {
    "text": (60, 315),
    "link": (60, 35),
    "image": (60, 140),
    "field": (100, 240),
}

# Right-clicks that leave the page's pixels as they were: no focus ring, no
# caret, no selection change.
UNCHANGED_BY_RIGHT_CLICK = ["link", "image"]

# Where the error page's heading is: (width, height, x, y) in the window.
ERROR_HEADING_AREA = (1280, 120, 0, 0)

# The error page's heading.
EXPECTED_ERROR_HEADING = (f"Failed to load URL {UNRESOLVABLE_URL} with error"
                          " net::ERR_NAME_NOT_RESOLVED (-105).")


def letters_and_digits(text):
    """Text without case, spaces and punctuation other than the minus sign.
    OCR reads letters and digits of a heading's type reliably, but breaks
    lines, splits or joins words and confuses underscores, colons, slashes
    and dots with each other or with spaces."""
    return re.sub(r"[^a-z0-9-]", "", text.lower())


def is_error_heading(text):
    """True when OCR text holds the expected heading's letters, digits and
    minus signs, all of them and in order."""
    return letters_and_digits(EXPECTED_ERROR_HEADING) in letters_and_digits(
        text)


class WindowAndInputTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.session = Session("window_and_input", PAGES, OTHER_PAGES)
        # Runs even when setting up fails.
        cls.addClassCleanup(cls.session.close)
        session = cls.session
        env = {"PATH": os.environ["PATH"], "HOME": session.make_dir("home"),
               "XDG_RUNTIME_DIR": session.make_dir("runtime"),
               "LANG": "C.UTF-8"}
        cls.shell = session.launch(env)
        try:
            cls.run_scenario()
        finally:
            cls.shell.kill()

    @classmethod
    def run_scenario(cls):
        session = cls.session
        shell = cls.shell
        window = shell.window(title="e2e start", timeout=START_TIMEOUT)
        cls.window_state = session.xprop(window, "_NET_WM_STATE")
        cls.affinity = session.xprop(window, "_TESSERA_DISPLAY_AFFINITY")
        cls.work_area = session.work_area()
        # The window manager may still be resizing the window.
        wait_until(lambda: session.outer_geometry(window) == cls.work_area)
        cls.outer_geometry = session.outer_geometry(window)
        cls.user_agents = session.origin.wait_for("/start").header_values(
            "User-Agent")
        session.origin.wait_for("/image.svg")
        session.screenshot("start")

        # The window manager has focused the new window.
        session.keys(*BLOCKED_KEYS, *PASSING_KEYS, SENTINEL_KEY)
        wait_until(lambda: any(r.query.get("key") == [SENTINEL_KEY]
                               for r in session.origin.requests_for("/key")))
        cls.keys_seen = [r.query["key"][0]
                         for r in session.origin.requests_for("/key")]
        wait_until(lambda: shell.title(window) == TITLE_AFTER_KEYS)
        cls.title_after_keys = shell.title(window)

        cls.windows_before_menus = session.viewable_windows()
        session.click(window, *RIGHT_CLICKS["text"], button=1)
        session.run_x("xdotool", "click", "--repeat", "2", "1")
        cls.windows_after_menu = {}
        cls.pixels_changed_by_menu = {}
        for target, (x, y) in RIGHT_CLICKS.items():
            session.pointer_to(window, x, y)
            time.sleep(0.3)
            before = session.screenshot("before-right-click-" + target)
            session.click(window, x, y, button=3)
            wait_until(lambda: any(r.query.get("target") == [target]
                                   for r in session.origin.requests_for(
                                       "/contextmenu")), timeout=5)
            # Time for a menu window to be mapped, were there one.
            time.sleep(0.5)
            cls.windows_after_menu[target] = session.viewable_windows()
            after = session.screenshot("right-click-" + target)
            if target in UNCHANGED_BY_RIGHT_CLICK:
                cls.pixels_changed_by_menu[target] = (
                    session.differing_pixels(before, after))
        cls.context_menu_targets = [
            r.query["target"][0]
            for r in session.origin.requests_for("/contextmenu")]

        # Each step asks for a new window; the page it asks for must show
        # in the one window there is.
        cls.windows_after = {}
        steps = [((450, 35), "blank target"),
                 ((200, 150), "opened by script, frame loaded"),
                 ((200, 150), "from frame link, frame loaded"),
                 ((200, 150), "from frame open")]
        for (x, y), title in steps:
            session.click(window, x, y)
            shell.window(title=title)
            cls.windows_after[title] = shell.windows()
        session.screenshot("opened")

        session.click(window, 200, 150)
        # The error page has no title of its own.
        wait_until(lambda: shell.title(window) == "")
        cls.error_page_title = shell.title(window)
        cls.error_heading = wait_until(
            lambda: cls.read_error_heading(window), timeout=TIMEOUT)
        if not cls.error_heading:
            cls.error_heading = cls.last_error_heading_text

        session.close_through_window_manager(window)
        cls.exit_code = shell.wait_exit()
        cls.stdout = shell.stdout()

    @classmethod
    def read_error_heading(cls, window):
        """The heading's text once OCR finds it on the screen, else None;
        what OCR read last stays in last_error_heading_text."""
        session = cls.session
        x, y, _, _ = session.geometry(window)
        width, height, left, top = ERROR_HEADING_AREA
        text = session.read_text(session.screenshot("error-page"),
                                 (width, height, x + left, y + top))
        cls.last_error_heading_text = text
        return text if is_error_heading(text) else None

    def test_one_window_covers_the_work_area_flagged_for_capture(self):
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", self.window_state or "")
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", self.window_state or "")
        self.assertEqual(self.outer_geometry, self.work_area)
        self.assertEqual(self.affinity, '"monitor"')

    def test_window_title_follows_the_page_and_its_script(self):
        # The first title is the one the window was found by.
        self.assertEqual(self.title_after_keys, TITLE_AFTER_KEYS)

    def test_user_agent_carries_the_product_token(self):
        self.assertEqual(len(self.user_agents), 1)
        self.assertTrue(self.user_agents[0].endswith(b" Tessera/1.0"),
                        self.user_agents[0])

    def test_blocked_keys_never_reach_the_page_and_others_do(self):
        seen = [key for key in self.keys_seen if key != "Shift"]
        self.assertEqual(seen, PASSING_KEY_NAMES + [SENTINEL_KEY])

    def test_right_clicks_show_no_menu(self):
        # The page saw each right-click, so each one reached the browser.
        self.assertEqual(self.context_menu_targets, list(RIGHT_CLICKS))
        for target, windows in self.windows_after_menu.items():
            with self.subTest(target=target):
                self.assertEqual(windows, self.windows_before_menus)
        self.assertEqual(self.pixels_changed_by_menu,
                         {target: 0 for target in UNCHANGED_BY_RIGHT_CLICK})

    def test_new_windows_load_in_the_main_frame_of_the_one_window(self):
        first = self.windows_after["blank target"]
        self.assertEqual(len(first), 1)
        for title, windows in self.windows_after.items():
            with self.subTest(title=title):
                self.assertEqual(windows, first)

    def test_unresolvable_host_shows_the_error_page(self):
        self.assertEqual(self.error_page_title, "")
        self.assertTrue(is_error_heading(self.error_heading),
                        f"OCR read: {self.error_heading!r}")

    def test_focus_is_reported_on_standard_output(self):
        self.assertIn("FOCUS GOTTEN\n", self.stdout)

    def test_window_managers_close_ends_the_process_with_zero(self):
        self.assertEqual(self.exit_code, 0)


def unused_display():
    """A display name that no X server answers to."""
    number = 99
    while (os.path.exists(f"/tmp/.X11-unix/X{number}") or
           os.path.exists(f"/tmp/.X{number}-lock")):
        number += 1
    return f":{number}"


class StartWithoutDisplayTest(unittest.TestCase):

    def test_missing_display_is_an_error_message_and_exit_code(self):
        display = unused_display()
        with tempfile.TemporaryDirectory() as home:
            result = subprocess.run(
                [os.environ["TESSERA_E2E_SHELL"]],
                env={"PATH": os.environ["PATH"], "HOME": home,
                     "DISPLAY": display, "GDK_BACKEND": "x11"},
                capture_output=True, text=True, timeout=TIMEOUT)
        # A negative code would be a signal: a crash or an abort.
        self.assertGreater(result.returncode, 0)
        self.assertIn(f"cannot open a display (DISPLAY={display})",
                      result.stderr)


if __name__ == "__main__":
    unittest.main()
