"""Pages that work against the shell, one launch each.

Each case is a row of one table: the pages the start origin serves, what
the user does (types, clicks, answers WebKit's questions, closes the window
through the window manager), and what must be seen from outside: the
window's title and the windows on the screen, what the page reported to
the origin, the requests' Content-Id headers, the shell's error records
and exit code.

- 50,000 title changes end on the last title, and a key typed then still
  reaches the page.
- A Content-Id value that fits in a response's headers comes back whole. A
  response whose headers pass the network layer's 64 KiB fails before the
  shell sees it, so the value held before stays; hundreds of headers do
  not hide the value.
- In a flood of typed keys every blocked one is swallowed and every other
  one reaches the page, in order.
- A page that never returns from a script still lets the window close: it
  cannot answer WebKit's close question in time.
- A page that asks to stay (beforeunload, after a click) gets WebKit's
  question in the window, and "Leave" ends the process with exit code 0.
  ("Stay" is not a case: WebKit gives the page 50 ms after the answer to
  say so, and a window that takes longer to redraw closes anyway; see
  runtime/webkit/README.md.) A page's own window.close() closes nothing:
  only a close the runtime started goes on when the page agrees.
- Alerts in a loop show in the one window and the window still closes.
- A page that takes memory without end loses its web process to WebKit's
  memory limit, and the shell loads its address again. Without the
  limit, nothing stops the page, so it stops itself at BOMB_MIB, a size the
  limit must be below."""

import csv
import dataclasses
import hashlib
import io
import itertools
import json
import os
import random
import re
import string
import subprocess
import unittest
from typing import Callable

from e2e_harness import (OCR_SCALE, START_TIMEOUT, TIMEOUT, Page, Session,
                         wait_until)

# How long a closed window may take to end the process: a guard against a
# hang, not a speed target.
CLOSE_TIMEOUT = 15
# How long a word may take to be read on the screen: a guard, too.
OCR_TIMEOUT = 90

# Lets a page report to the origin: `tell` in the background (kept alive
# through a close), `tellNow` before the page stops answering, since a
# synchronous request has gone out when it returns.
REPORTING = """<script>
function tell(path, params = {}) {
  fetch(path + '?' + new URLSearchParams(params), {keepalive: true});
}
function tellNow(path, params = {}) {
  const request = new XMLHttpRequest();
  request.open('GET', path + '?' + new URLSearchParams(params), false);
  request.send();
}
</script>"""


def document(title, script, headers=()):
    """A page titled `title` that runs `script` as it loads."""
    return Page(f"""<html><head><title>{title}</title>{REPORTING}</head>
<body style="font: 24px sans-serif"><p>{title}</p><script>{script}</script>
</body></html>""", headers=headers)


def first_then(first, later):
    """Serves `first` on the first request and `later` on every other."""
    served = itertools.count()
    return lambda request: first if next(served) == 0 else later


def shown(value):
    """A header value (bytes) as a report shows it: short ones as they are,
    long ones by length and digest."""
    if len(value) <= 80:
        return value.decode("latin-1")
    return f"{len(value)} bytes, sha1 {hashlib.sha1(value).hexdigest()[:12]}"


class Launch:
    """The shell started on a display of its own at a case's pages, and the
    steps the cases take with it. A wait that runs out leaves a screenshot
    named after what it waited for among the case's artifacts."""

    def __init__(self, name, pages):
        self.session = Session("hostile_pages_" + name, pages)
        self.shell = None
        try:
            self.shell = self.session.launch({
                "PATH": os.environ["PATH"],
                "HOME": self.session.make_dir("home"),
                "XDG_RUNTIME_DIR": self.session.make_dir("runtime"),
                "LANG": "C.UTF-8"})
            self.window = self.shell.window(timeout=START_TIMEOUT)
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        if self.shell:
            self.shell.kill()
        self.session.close()

    def wait(self, predicate, what, timeout=TIMEOUT):
        value = wait_until(predicate, timeout)
        if not value:
            self.session.screenshot(
                "timed-out-" + re.sub(r"[^a-z0-9]+", "-", what.lower()))
        return value

    def title_once(self, title, timeout=TIMEOUT):
        """The window's title once it is `title`, else as the wait left it."""
        self.wait(lambda: self.shell.title(self.window) == title,
                  "title " + title, timeout)
        return self.shell.title(self.window)

    def requests(self, path, count=1, timeout=TIMEOUT):
        """The requests for `path` once there are `count` of them, else
        those there are when the wait ends."""
        self.wait(lambda: len(self.session.origin.requests_for(path)) >= count,
                  f"{count} requests for {path}", timeout)
        return self.session.origin.requests_for(path)

    def first(self, path, timeout=TIMEOUT):
        """The first request for `path`, or None."""
        requests = self.requests(path, timeout=timeout)
        return requests[0] if requests else None

    def paths(self):
        return self.session.origin.paths()

    def click(self):
        """A click on the page, which counts as a user gesture."""
        self.session.click(self.window, 200, 200)

    def find_word(self, word):
        """The centre of `word` on the screen once OCR reads it there, or
        None."""
        def find():
            shot = self.session.screenshot("looking-for-" + word)
            enlarged = self.session.enlarged_for_ocr(shot)
            words = subprocess.run(["tesseract", enlarged, "-", "tsv"],
                                   capture_output=True, text=True, check=True,
                                   timeout=60).stdout
            for row in csv.DictReader(io.StringIO(words), delimiter="\t",
                                      quoting=csv.QUOTE_NONE):
                if row["text"] == word:
                    return ((int(row["left"]) + int(row["width"]) // 2)
                            // OCR_SCALE,
                            (int(row["top"]) + int(row["height"]) // 2)
                            // OCR_SCALE)
            return None
        # Each look takes seconds on a busy machine: give it several.
        return self.wait(find, "word " + word, timeout=OCR_TIMEOUT)

    def press(self, word):
        """Clicks the button labelled `word`; the label, or None when it
        never showed."""
        where = self.find_word(word)
        if not where:
            return None
        self.session.run_x("xdotool", "mousemove", str(where[0]),
                           str(where[1]), "click", "1")
        return word

    def close_window(self):
        self.session.close_through_window_manager(self.window)

    def exit_code(self):
        """The shell's exit code, or a note that it has not ended within
        CLOSE_TIMEOUT."""
        try:
            return self.shell.wait_exit(CLOSE_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.session.screenshot("still-running")
            return f"still running {CLOSE_TIMEOUT} s after the close"

    def close_and_exit_code(self):
        self.close_window()
        return self.exit_code()


# Title storm.
STORM_TITLES = 50_000
STORM_END = "storm over"

STORM = document("storm", f"""
document.addEventListener('keydown', e => tell('/key', {{key: e.key}}));
for (let i = 0; i < {STORM_TITLES}; i++) document.title = 'storm ' + i;
document.title = '{STORM_END}';""")


def type_after_title_storm(launch):
    title = launch.title_once(STORM_END, timeout=START_TIMEOUT)
    launch.session.keys("k")
    return {"title": title,
            "keys": [r.query["key"][0] for r in launch.requests("/key")],
            "exit code": launch.close_and_exit_code()}


# Response headers. libsoup, under WebKit, refuses a response whose header
# block passes 64 KiB.
FITTING_VALUE = "".join(f"{i:05d}." for i in range(10_000))
OVERSIZED_VALUE = "".join(f"{i:05d}," for i in range(200_000 // 6))
FILLERS = [(f"X-Filler-{i}", f"filler {i}") for i in range(400)]


def fetching_after(script, headers):
    """A document with `headers` whose `script` ends in a fetch of /after,
    then a title."""
    return document("headers", f"""
window.onload = async () => {{ {script} document.title = 'fetched'; }};""",
                    headers)


def fetch_after_headers(launch):
    after = launch.first("/after")
    return {"title": launch.title_once("fetched"),
            "page saw": after and after.query,
            "echo": after and [shown(v)
                               for v in after.header_values("Content-Id")],
            "exit code": launch.close_and_exit_code()}


# Key flood: xdotool's key names, with what the page's keydown sees of the
# keys that reach it. Shift+S is blocked, so S is not typed.
TYPED = {**{c: c for c in string.ascii_lowercase + string.digits},
         **{f"shift+{c}": c.upper() for c in string.ascii_lowercase
            if c != "s"},
         "space": " ", "comma": ",", "period": ".", "minus": "-",
         "braceleft": "{"}
BLOCKED = ["ctrl+c", "ctrl+v", "ctrl+p", "ctrl+a", "ctrl+r", "ctrl+shift+i",
           "Control_L", "F1", "F7", "F12", "Print", "shift+s"]
# A fixed draw, about one key in seven blocked: every run types the same.
_draw = random.Random(2024)
FLOOD = [_draw.choice(BLOCKED) if _draw.random() < 0.15
         else _draw.choice(list(TYPED)) for _ in range(2400)]
# Typed last, as xdotool and the page name it: the page then reports what
# it saw.
FLOOD_END = "Return"
FLOOD_END_KEY = "Enter"

KEY_RECORDER = document("keys", f"""
const keys = [];
document.addEventListener('keydown', e => {{
  if (e.key === 'Shift') return;
  keys.push((e.ctrlKey ? 'Control+' : '') + e.key);
  if (e.key === '{FLOOD_END_KEY}')
    tell('/typed', {{keys: JSON.stringify(keys)}});
}});""")


def type_key_flood(launch):
    launch.title_once("keys")
    # In parts: each xdotool run has the harness's time limit.
    for start in range(0, len(FLOOD), 400):
        launch.session.run_x("xdotool", "key", "--delay", "1",
                             *FLOOD[start:start + 400])
    launch.session.keys(FLOOD_END)
    typed = launch.first("/typed")
    return {"keys": typed and json.loads(typed.query["keys"][0]),
            "exit code": launch.close_and_exit_code()}


# Closing. Each page would ask before it goes (beforeunload, after a click);
# the question is WebKit's, drawn in the window.
ASKS_TO_STAY = """
window.addEventListener('beforeunload', e => {
  e.preventDefault();
  e.returnValue = 'unsaved answers';
  tell('/asked');
});"""


def close_while_the_page_loops(launch):
    launch.title_once("endless")
    launch.click()
    return {"looping": bool(launch.first("/looping")),
            "exit code": launch.close_and_exit_code()}


def leave_when_asked(launch):
    launch.title_once("guarded")
    launch.click()
    launch.requests("/clicked")
    launch.close_window()
    answer = launch.press("Leave")
    return {"answer": answer, "page's requests": launch.paths(),
            "exit code": launch.exit_code()}


def page_closes_itself(launch):
    launch.title_once("closing")
    launch.click()
    launch.requests("/closing")
    # Still there to answer the next click.
    launch.click()
    launch.requests("/closing", count=2)
    return {"page's requests": launch.paths(),
            "exit code": launch.close_and_exit_code()}


def close_during_alerts(launch):
    launch.title_once("alerts")
    windows = launch.session.viewable_windows()
    launch.click()
    on_screen = launch.find_word("Attention") is not None
    new_windows = sorted(set(launch.session.viewable_windows()) - set(windows))
    # Each answer lets the loop show the next alert; the next answer waits
    # until that alert is on the screen, or the key would go to no dialog.
    for count in [2, 3]:
        launch.session.keys("Return")
        launch.requests("/alert", count=count)
        launch.find_word("Attention")
    return {"alert on the screen": on_screen, "new windows": new_windows,
            "alerts": [r.query["i"][0] for r in launch.requests("/alert")],
            "exit code": launch.close_and_exit_code()}


# Memory bomb.
BOMB_MIB = 4096
# Long enough to take BOMB_MIB on a busy machine.
BOMB_TIMEOUT = 120
# How long a page may hold BOMB_MIB before it must have lost its process:
# the runtime has WebKit look at the memory every second; the rest is for a
# busy machine.
BOMB_GRACE = 45
MEMORY_RECORD = "the web process exceeded its memory limit"

BOMB = document("bomb", f"""
const hoard = [];
function grow() {{
  if (hoard.length * 64 >= {BOMB_MIB}) {{
    tell('/held');
    return;
  }}
  // Filled, so that every page of it is really taken.
  hoard.push(new Uint8Array(64 << 20).fill(1));
  setTimeout(grow, 0);
}}
tellNow('/bombing');
grow();""")


def reload_after_bomb(launch):
    origin = launch.session.origin

    def reloaded():
        return len(origin.requests_for("/bomb")) > 1

    launch.first("/bombing", timeout=START_TIMEOUT)
    wait_until(lambda: reloaded() or origin.requests_for("/held"),
               timeout=BOMB_TIMEOUT)
    launch.wait(reloaded, "the bomb's page again", timeout=BOMB_GRACE)
    return {"bomb's page asked again": reloaded(),
            "title": launch.title_once("after the bomb"),
            "memory record": MEMORY_RECORD in launch.shell.stderr(),
            "exit code": launch.close_and_exit_code()}


@dataclasses.dataclass
class Case:
    # Path -> Page, or a function of the request; "/start" is the shell's
    # start address.
    pages: dict
    # What the user does; returns what was seen.
    act: Callable[[Launch], dict]
    expected: dict


CASES = {
    "title_storm": Case(
        {"/start": STORM}, type_after_title_storm,
        {"title": STORM_END, "keys": ["k"], "exit code": 0}),
    "oversized_content_id": Case(
        {"/start": fetching_after(
            """let oversized = 'delivered';
            try { await fetch('/oversized'); }
            catch (error) { oversized = 'refused'; }
            await fetch('/after?' + new URLSearchParams({oversized}));""",
            [("Content-Id", FITTING_VALUE)]),
         # Closed after it: the network process drops the connection.
         "/oversized": Page("", "text/plain",
                            headers=[("Content-Id", OVERSIZED_VALUE),
                                     ("Connection", "close")])},
        fetch_after_headers,
        {"title": "fetched", "page saw": {"oversized": ["refused"]},
         "echo": [shown(FITTING_VALUE.encode())], "exit code": 0}),
    "hundreds_of_headers": Case(
        {"/start": fetching_after(
            "await fetch('/after');",
            FILLERS[:200] + [("Content-Id", "among many")] + FILLERS[200:])},
        fetch_after_headers,
        {"title": "fetched", "page saw": {}, "echo": ["among many"],
         "exit code": 0}),
    "key_flood": Case(
        {"/start": KEY_RECORDER}, type_key_flood,
        {"keys": [TYPED[key] for key in FLOOD if key in TYPED] +
         [FLOOD_END_KEY], "exit code": 0}),
    "endless_script": Case(
        {"/start": document("endless", ASKS_TO_STAY + """
document.addEventListener('click', () => {
  tellNow('/looping');
  for (;;) {}
});""")},
        close_while_the_page_loops,
        {"looping": True, "exit code": 0}),
    "beforeunload": Case(
        {"/start": document("guarded", ASKS_TO_STAY + """
document.addEventListener('click', () => tell('/clicked'));""")},
        leave_when_asked,
        {"answer": "Leave",
         "page's requests": ["/start", "/clicked", "/asked"],
         "exit code": 0}),
    "window_close": Case(
        {"/start": document("closing", """
document.addEventListener('click', () => {
  tellNow('/closing');
  window.close();
});""")},
        page_closes_itself,
        {"page's requests": ["/start", "/closing", "/closing"],
         "exit code": 0}),
    "alert_loop": Case(
        {"/start": document("alerts", """
document.addEventListener('click', () => {
  for (let i = 0; ; i++) { tellNow('/alert', {i}); alert('Attention ' + i); }
});""")},
        close_during_alerts,
        {"alert on the screen": True, "new windows": [],
         "alerts": ["0", "1", "2"], "exit code": 0}),
    "memory_bomb": Case(
        {"/start": document("start", "location.href = '/bomb';"),
         "/bomb": first_then(BOMB, document("after the bomb", ""))},
        reload_after_bomb,
        {"bomb's page asked again": True, "title": "after the bomb",
         "memory record": True, "exit code": 0}),
}


class HostilePagesTest(unittest.TestCase):

    def test_each_hostile_page(self):
        for name, case in CASES.items():
            with self.subTest(name), Launch(name, case.pages) as launch:
                self.assertEqual(case.act(launch), case.expected)


if __name__ == "__main__":
    unittest.main()
