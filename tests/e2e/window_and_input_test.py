"""The shell's window and what the user can do in it, end to end.

One launch: the start page opens in a maximised, capture-flagged window
with the page's title and the product token in the User-Agent; blocked
keys never reach the page while others do; right-clicks show no menu; a
new-tab link and window.open load in place; a failed load shows the error
page; the close button ends the process with exit code 0."""

import os
import time
import unittest

from e2e_harness import START_TIMEOUT, Page, Session, wait_until

# Every element at a fixed place, for the pointer. Xvfb runs no window
# manager, so the window's top-left corner is the screen's.
STYLE = """<style>
body { margin: 0; font: 24px sans-serif; }
a, a:active { color: #1a0dab; }
#link { position: absolute; left: 20px; top: 20px; }
#blank { position: absolute; left: 400px; top: 20px; }
#image { position: absolute; left: 20px; top: 100px; width: 80px; height: 80px; }
#field { position: absolute; left: 20px; top: 220px; width: 300px; height: 40px; }
#text { position: absolute; left: 20px; top: 300px; margin: 0; }
#open { position: absolute; left: 0; top: 0; width: 400px; height: 300px; }
</style>"""

# Reports each key-down and each context-menu event to the origin.
REPORTER = """<script>
document.addEventListener('keydown', e => fetch('/key?' + new URLSearchParams(
    {key: e.key, ctrl: e.ctrlKey, shift: e.shiftKey})));
document.addEventListener('contextmenu',
    e => fetch('/contextmenu?' + new URLSearchParams({target: e.target.id})));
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

# Nothing listens on this port, and it is not one that browsers refuse to
# try.
REFUSED_URL = "http://127.0.0.1:47899/refused"

OPENED_BY_SCRIPT = Page(f"""<html><head><title>opened by script</title>
{STYLE}</head><body><a id="open" href="{REFUSED_URL}">a page that fails</a>
</body></html>""")

PAGES = {
    "/start": START,
    "/image.svg": IMAGE,
    "/blank-target": BLANK_TARGET,
    "/opened-by-click": OPENED_BY_CLICK,
    "/opened-by-script": OPENED_BY_SCRIPT,
}

BLOCKED_KEYS = ["F12", "ctrl+c", "ctrl+v", "shift+s", "F1", "F7", "Print"]
PASSING_KEYS = ["a", "v", "z", "braceleft", "shift+a", "F5", "F11"]
# What the page sees of PASSING_KEYS, Shift key-downs left out.
PASSING_KEY_NAMES = ["a", "v", "z", "{", "A", "F5", "F11"]
# Sent last: once the page has seen it, it has seen everything before it.
SENTINEL_KEY = "x"

# Where the error page's heading is: (width, height, x, y) in the window.
ERROR_HEADING_AREA = (760, 90, 0, 0)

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


class WindowAndInputTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.session = Session("window_and_input", PAGES)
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
        cls.user_agents = session.origin.wait_for("/start").header_values(
            "User-Agent")
        session.origin.wait_for("/image.svg")
        session.screenshot("start")

        # Without a window manager, keys go where the pointer is.
        session.pointer_to(500, 450)
        session.keys(*BLOCKED_KEYS, *PASSING_KEYS, SENTINEL_KEY)
        session.origin.wait_for("/key")
        wait_until(lambda: any(r.query.get("key") == [SENTINEL_KEY]
                               for r in session.origin.requests_for("/key")))
        cls.keys_seen = [r.query["key"][0]
                         for r in session.origin.requests_for("/key")]

        cls.windows_before_menus = session.viewable_windows()
        session.click(*RIGHT_CLICKS["text"], button=1)
        session.run_x("xdotool", "click", "--repeat", "2", "1")
        cls.windows_after_menu = {}
        cls.pixels_changed_by_menu = {}
        for target, (x, y) in RIGHT_CLICKS.items():
            session.pointer_to(x, y)
            time.sleep(0.3)
            before = session.screenshot("before-right-click-" + target)
            session.click(x, y, button=3)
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

        session.click(450, 35)
        session.origin.wait_for("/blank-target")
        window = shell.window(title="blank target")
        cls.windows_after_new_tab_link = shell.windows()
        session.click(200, 150)
        session.origin.wait_for("/opened-by-click")
        session.origin.wait_for("/opened-by-script")
        window = shell.window(title="opened by script")
        cls.windows_after_window_open = shell.windows()
        cls.final_title = shell.title(window)
        session.screenshot("opened")

        session.click(200, 150)
        # The error page has no title of its own.
        wait_until(lambda: shell.title(window) == "")
        cls.error_page_title = shell.title(window)
        time.sleep(0.5)
        cls.error_page_dark_share = session.dark_share(
            session.screenshot("error-page"), ERROR_HEADING_AREA)

        session.press_close_button(window)
        cls.exit_code = shell.wait_exit()
        cls.stdout = shell.stdout()

    def test_window_is_maximised_and_flagged_for_capture(self):
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", self.window_state or "")
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", self.window_state or "")
        self.assertEqual(self.affinity, '"monitor"')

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

    def test_new_windows_load_in_place(self):
        self.assertEqual(len(self.windows_after_new_tab_link), 1)
        self.assertEqual(self.windows_after_window_open,
                         self.windows_after_new_tab_link)
        self.assertEqual(self.final_title, "opened by script")

    def test_failed_load_shows_the_error_page(self):
        self.assertEqual(self.error_page_title, "")
        # The heading's text darkens a good part of its area; a blank page
        # darkens none.
        self.assertGreater(self.error_page_dark_share, 0.02)

    def test_focus_is_reported_on_standard_output(self):
        self.assertIn("FOCUS GOTTEN\n", self.stdout)

    def test_close_button_ends_the_process_with_zero(self):
        self.assertEqual(self.exit_code, 0)


if __name__ == "__main__":
    unittest.main()
