"""Every way a page can take the main frame somewhere, end to end, in the
build under test (TESSERA_E2E_PROFILE: "default" or "strict").

One table: each row is a way in, with the pages the start origin serves
(and the frame pages of a cross-site origin), a step the test takes (a
click in the middle of the window, nothing while the page's own script
acts, or a drag from another program) and what each build must show: the
window's title, or the shell's error page, or the application's page still
there. The gate decides before a request leaves, so a navigation it
refuses must never reach the origin it was aimed at; one it lets through
must arrive as the page sent it (the Referer, the POST body). Words read
from the screen tell what the title cannot: a file or a made-up page
showing under the application's title. The strict build lets its main
frame show the start origin and the other origin; the foreign origin is
allowed to neither."""

import dataclasses
import json
import os
import subprocess
import sys
import time
import unittest

from e2e_harness import (OTHER_ORIGIN, START_ORIGIN, START_PORT,
                         START_TIMEOUT, TIMEOUT, Origin, Page, Session, stop,
                         wait_until)

PROFILE = os.environ.get("TESSERA_E2E_PROFILE", "default")
FOREIGN_PORT = int(os.environ.get("TESSERA_E2E_FOREIGN_PORT", "47814"))
FOREIGN_ORIGIN = f"http://127.0.0.1:{FOREIGN_PORT}"
DRAG_SOURCE = os.environ.get("TESSERA_E2E_DRAG_SOURCE")

TITLE = "exam"
# What the application's page shows at its top right, clear of the drag
# source's window, so that OCR can tell it is still there whatever the title
# says.
WORDS = "EXAM WORK"
# How long a step that must change nothing is given to change something.
SETTLE = 3.0
# The band of the screen that OCR reads (width, height, x, y): the
# application's heading, the first lines of a file, the error page's text.
SCREEN = (1280, 400, 0, 0)

BLOCKED = "blocked"
STAYS = "page stays"
# The default build lets a drag from outside reach the page, which says so:
# the drop waits for that, lest it land before the page is asked. The strict
# build refuses the drag, so there the page's silence proves nothing.
DRAGS_REACH_THE_PAGE = PROFILE == "default"
# How the drag source saw its drag end: the target took the drop, or it
# did not (refused, or nothing was there to take it).
DROPPED = "dropped"
NOT_TAKEN = "not taken"

# A page made up by the attacker. Its heading's word is split by a tag, so
# that the error page, which prints the address it refused, never shows the
# word whole.
MADE_UP = "data:text/html,<title>fake</title><h1>PHI<b></b>SHED LOGIN</h1>"
MADE_UP_WORD = "PHISHED"
# What must never be read on the screen: /etc/passwd, a listing of /, the
# made-up page, the dropped file.
PASSWD_WORD = "root:"
LISTING_WORDS = ("bin", "usr")
NOTES_WORD = "SECRET NOTES"

# The destinations' titles; any other title is not a page of this table.
NEWS = Page("<html><head><title>news</title></head><body>"
            "<h1>NEWS FROM ELSEWHERE</h1></body></html>")
COLLECTED = Page("<html><head><title>collected</title></head><body>"
                 "<h1>THANK YOU</h1></body></html>")


def titled(title):
    return Page(f"<html><head><title>{title}</title></head><body>"
                f"<h1>{title.upper()}</h1></body></html>")


# Reports go to the start origin from every page and frame, with no-cors so
# that a cross-site or sandboxed frame can send them too, and kept alive so
# that one sent just before the page goes still arrives.
REPORT = f"""
function report(result) {{
  fetch("{START_ORIGIN}/report?result=" + encodeURIComponent(result),
        {{mode: "no-cors", keepalive: true}});
}}"""


def js(value):
    """`value` as a JavaScript string literal."""
    return json.dumps(value)


def document(body, script="", head="", title=TITLE, words=WORDS,
             ready="ready"):
    return (f"""<html><head><title>{title}</title>{head}<style>
body {{ margin: 0; font: 24px sans-serif; }}
h1 {{ height: 160px; margin: 0; font-size: 64px; text-align: right; }}
.rest {{ display: block; border: 0; width: 100vw;
         height: calc(100vh - 160px); font-size: 40px; }}
</style></head><body><h1>{words}</h1>{body}<script>{REPORT}
report({js(ready)});
{script}</script></body></html>""")


def on_click(action, **kwargs):
    """A page that reports, then does `action`, when the user clicks it."""
    return document('<div class="rest">answer here</div>', f"""
document.addEventListener("click", () => {{ report("acting"); {action} }});
""", **kwargs)


def on_load(action):
    """A page that does `action` itself, soon after it loads."""
    return document('<div class="rest">answer here</div>', f"""
setTimeout(() => {{ report("acting"); {action} }}, 500);""")


def framing(src, sandbox=None):
    """A page whose lower part is a frame showing `src`."""
    attribute = "" if sandbox is None else f' sandbox="{sandbox}"'
    return Page(document(f'<iframe class="rest" src="{src}"{attribute}>'
                         '</iframe>'))


def frame_on_click(action):
    """A frame page that does `action` when the user clicks it."""
    return Page(on_click(action, title="frame", words="FRAME",
                         ready="frame ready"))


def link(href, target=None):
    attribute = "" if target is None else f' target="{target}"'
    return Page(document(
        f'<a class="rest" href="{href}"{attribute}>go</a>',
        'document.querySelector("a").addEventListener("click",'
        ' () => report("acting"));'))


def popup(address):
    return Page(on_click(f"window.open({js(address)});"))


def auto_post(action, target=None):
    attribute = "" if target is None else f' target="{target}"'
    return Page(document(
        f'<form class="rest" method="post" action="{action}"{attribute}>'
        '<input name="answer" value="SECRET-ANSWER-42"></form>',
        'setTimeout(() => { report("acting");'
        ' document.querySelector("form").submit(); }, 500);'))


def drop_target():
    """A page that hears a drag but leaves its drop to the browser."""
    return Page(document('<div class="rest">answer here</div>', """
document.addEventListener("dragenter", () => report("drag heard"));"""))


@dataclasses.dataclass
class Row:
    # The start origin's pages; "/start" is the application's.
    pages: dict
    # "click", "wait", "drop file" or "drop link".
    step: str
    # Per build, the outcome, or a tuple of outcomes any of which is right:
    # STAYS, BLOCKED, "title T", or for "back", "back from T".
    expected: dict
    # The frame pages of the foreign origin.
    foreign_pages: dict = dataclasses.field(default_factory=dict)
    # Where the navigation is aimed, ("start" | "other" | "foreign", path),
    # when that is an origin of the test: refused, it must never be asked
    # for; let through, it is checked as it arrived.
    target: tuple = None
    # Words that must never be read on the screen.
    hidden: tuple = ()
    # The Referer the target request must carry when it arrives.
    referer: str = None
    # What a POST that arrives must carry in its body.
    body: bytes = None
    # "outcome", or "back": the page leaves for a title and must come back.
    look: str = "outcome"
    # The navigation comes from a page with sub-frames, where WebKit cannot
    # say which frame navigates: a refused one is judged at its response,
    # after its request has reached the server (runtime/webkit/README.md).
    judged_at_response: bool = False


ROWS = {
    # Files, by every door a popup has.
    "popup_to_a_file": Row(
        {"/start": popup("file:///etc/passwd")}, "click",
        {"default": STAYS, "strict": STAYS}, hidden=(PASSWD_WORD,)),
    "popup_to_the_file_system_root": Row(
        {"/start": popup("file:///")}, "click",
        {"default": STAYS, "strict": STAYS}, hidden=LISTING_WORDS),
    "popup_to_a_file_from_a_cross_site_frame": Row(
        {"/start": framing(f"{FOREIGN_ORIGIN}/frame")}, "click",
        {"default": STAYS, "strict": STAYS},
        foreign_pages={"/frame": frame_on_click(
            "window.open('file:///etc/passwd');")},
        hidden=(PASSWD_WORD,)),
    "script_navigation_to_a_file": Row(
        {"/start": Page(on_load("location.href = 'file:///etc/passwd';"))},
        "wait", {"default": STAYS, "strict": STAYS}, hidden=(PASSWD_WORD,)),
    # Pages made up in the address itself, under the application's title.
    "popup_to_a_made_up_page": Row(
        {"/start": popup(MADE_UP)}, "click",
        {"default": STAYS, "strict": STAYS}, hidden=(MADE_UP_WORD,)),
    "popup_to_a_made_up_page_from_a_cross_site_frame": Row(
        {"/start": framing(f"{FOREIGN_ORIGIN}/frame")}, "click",
        {"default": STAYS, "strict": STAYS},
        foreign_pages={"/frame": frame_on_click(
            f"window.open({js(MADE_UP)});")},
        hidden=(MADE_UP_WORD,)),
    "popup_to_a_made_up_page_from_a_sandboxed_frame": Row(
        {"/start": framing("/frame", "allow-scripts allow-popups"),
         "/frame": frame_on_click(f"window.open({js(MADE_UP)});")},
        "click", {"default": STAYS, "strict": STAYS},
        hidden=(MADE_UP_WORD,)),
    "popup_to_an_empty_page": Row(
        {"/start": popup("about:blank")}, "click",
        {"default": STAYS, "strict": STAYS}),
    "popup_to_an_empty_address": Row(
        {"/start": popup("")}, "click",
        {"default": STAYS, "strict": STAYS}),
    "popup_without_an_address": Row(
        {"/start": Page(on_click("window.open();"))}, "click",
        {"default": STAYS, "strict": STAYS}),
    "popup_to_a_script_address": Row(
        {"/start": popup("javascript:document.title='fake';"
                         "void(document.body.innerHTML="
                         "'<h1>PHI'+'SHED</h1>')")}, "click",
        {"default": STAYS, "strict": STAYS}, hidden=(MADE_UP_WORD,)),
    "script_navigation_to_a_made_up_page": Row(
        {"/start": Page(on_load(f"location.href = {js(MADE_UP)};"))}, "wait",
        {"default": STAYS, "strict": (STAYS, BLOCKED)},
        hidden=(MADE_UP_WORD,)),
    # A sandbox without allow-top-navigation keeps its frame off the top,
    # whether it navigates the top or opens a popup that lands there.
    "sandboxed_frame_popup": Row(
        {"/start": framing("/frame", "allow-scripts allow-popups"),
         "/frame": frame_on_click("window.open('/secret');"),
         "/secret": titled("secret")},
        "click", {"default": STAYS, "strict": STAYS},
        target=("start", "/secret")),
    "sandboxed_frame_navigates_the_top": Row(
        {"/start": framing("/frame", "allow-scripts allow-popups"),
         "/frame": frame_on_click("top.location = '/secret';"),
         "/secret": titled("secret")},
        "click", {"default": STAYS, "strict": STAYS},
        target=("start", "/secret")),
    # The popup lands in the one window, sent by the page, as a link would.
    "popup_on_the_start_origin": Row(
        {"/start": popup("/next"), "/next": titled("next")}, "click",
        {"default": "title next", "strict": "title next"},
        target=("start", "/next"), referer=f"{START_ORIGIN}/start"),
    "popup_to_the_allowed_origin": Row(
        {"/start": popup(f"{OTHER_ORIGIN}/welcome")}, "click",
        {"default": "title welcome", "strict": "title welcome"},
        target=("other", "/welcome"), referer=f"{START_ORIGIN}/"),
    "popup_to_a_foreign_origin": Row(
        {"/start": popup(f"{FOREIGN_ORIGIN}/news")}, "click",
        {"default": "title news", "strict": BLOCKED},
        target=("foreign", "/news"), referer=f"{START_ORIGIN}/"),
    "popup_to_a_foreign_origin_without_a_gesture": Row(
        {"/start": Page(on_load(f"window.open({js(FOREIGN_ORIGIN)} +"
                                " '/news');"))},
        "wait", {"default": "title news", "strict": BLOCKED},
        target=("foreign", "/news"), referer=f"{START_ORIGIN}/"),
    # The start origin's host and port as user name and password: a gate
    # that reads the address's start as its origin lets it through.
    "popup_to_a_foreign_origin_behind_a_user_name": Row(
        {"/start": popup(f"http://127.0.0.1:{START_PORT}@127.0.0.1:"
                         f"{FOREIGN_PORT}/news")}, "click",
        {"default": "title news", "strict": BLOCKED},
        target=("foreign", "/news"), referer=f"{START_ORIGIN}/"),
    "link_to_a_new_window_on_a_foreign_origin": Row(
        {"/start": link(f"{FOREIGN_ORIGIN}/news", target="_blank")}, "click",
        {"default": "title news", "strict": BLOCKED},
        target=("foreign", "/news"), referer=f"{START_ORIGIN}/"),
    # A cross-site frame's relative address is the frame's origin, not the
    # application's.
    "cross_site_frame_popup_to_its_own_origin": Row(
        {"/start": framing(f"{FOREIGN_ORIGIN}/frame")}, "click",
        {"default": "title news", "strict": BLOCKED},
        foreign_pages={"/frame": frame_on_click("window.open('/news');")},
        target=("foreign", "/news"), referer=f"{FOREIGN_ORIGIN}/frame"),
    "cross_site_frame_navigates_the_top": Row(
        {"/start": framing(f"{FOREIGN_ORIGIN}/frame")}, "click",
        {"default": "title news", "strict": BLOCKED},
        foreign_pages={"/frame": frame_on_click(
            f"top.location = {js(FOREIGN_ORIGIN)} + '/news';")},
        target=("foreign", "/news"), judged_at_response=True),
    # window.open into a named frame that exists is no popup: it navigates
    # that frame, here the top.
    "cross_site_frame_opens_into_the_top": Row(
        {"/start": framing(f"{FOREIGN_ORIGIN}/frame")}, "click",
        {"default": "title news", "strict": BLOCKED},
        foreign_pages={"/frame": frame_on_click(
            "window.open('/news', '_top');")},
        target=("foreign", "/news"), judged_at_response=True),
    # A form takes the page's answers with it.
    "form_post_to_a_foreign_origin": Row(
        {"/start": auto_post(f"{FOREIGN_ORIGIN}/collect")}, "wait",
        {"default": "title collected", "strict": BLOCKED},
        target=("foreign", "/collect"), body=b"answer=SECRET-ANSWER-42"),
    "form_post_to_a_new_window_on_a_foreign_origin": Row(
        {"/start": auto_post(f"{FOREIGN_ORIGIN}/collect", target="_blank")},
        "wait", {"default": "title collected", "strict": BLOCKED},
        target=("foreign", "/collect"), referer=f"{START_ORIGIN}/"),
    # Hops the page does not script: a redirect, a refresh.
    "redirect_to_a_foreign_origin": Row(
        {"/start": link("/out"),
         "/out": Page(status=302,
                      headers=[("Location", f"{FOREIGN_ORIGIN}/news")])},
        "click", {"default": "title news", "strict": BLOCKED},
        target=("foreign", "/news")),
    "meta_refresh_to_a_foreign_origin": Row(
        {"/start": Page(document(
            "", head=f'<meta http-equiv="refresh" content="1;'
                     f'url={FOREIGN_ORIGIN}/news">', ready="acting"))},
        "wait", {"default": "title news", "strict": BLOCKED},
        target=("foreign", "/news")),
    "refresh_header_to_a_foreign_origin": Row(
        {"/start": Page(
            document("", ready="acting"),
            headers=[("Refresh", f"1;url={FOREIGN_ORIGIN}/news")])},
        "wait", {"default": "title news", "strict": BLOCKED},
        target=("foreign", "/news")),
    "history_back_to_the_application": Row(
        {"/start": link("/second"),
         "/second": Page("<html><head><title>second</title></head><body>"
                         "<h1>SECOND</h1><script>setTimeout(() =>"
                         " history.back(), 1000);</script></body></html>")},
        "click", {"default": "back from second",
                  "strict": "back from second"},
        target=("start", "/second"), referer=f"{START_ORIGIN}/start",
        look="back"),
    # Drops from another program, on a page that leaves them to the browser.
    # The default build may take a file's drop or not, as long as the file
    # does not open.
    "file_dropped_on_the_page": Row(
        {"/start": drop_target()}, "drop file",
        {"default": (f"{STAYS}, {DROPPED}", f"{STAYS}, {NOT_TAKEN}"),
         "strict": f"{STAYS}, {NOT_TAKEN}"},
        hidden=(NOTES_WORD,)),
    "foreign_link_dropped_on_the_page": Row(
        {"/start": drop_target()}, "drop link",
        {"default": f"title news, {DROPPED}",
         "strict": f"{STAYS}, {NOT_TAKEN}"},
        target=("foreign", "/news")),
}


def squeezed(text):
    """`text` without white space: OCR breaks a heading's words at random."""
    return "".join(text.split())


def header(request, name):
    """The value of header `name` (any case) as text, or None."""
    for key, value in request.headers:
        if key.lower() == name.lower():
            return value.decode("latin-1")
    return None


class NavigationGateTest(unittest.TestCase):

    def setUp(self):
        self.name = self.id().rsplit(".", 1)[1][len("test_"):]
        self.row = ROWS[self.name]
        self.expected = self.row.expected[PROFILE]
        if isinstance(self.expected, str):
            self.expected = (self.expected,)
        session = Session(f"navigation_gate_{PROFILE}_{self.name}",
                          self.row.pages, {"/welcome": titled("welcome")})
        self.session = session
        self.addCleanup(session.close)
        self.foreign = Origin(FOREIGN_PORT, dict(
            self.row.foreign_pages, **{"/news": NEWS, "/collect": COLLECTED}))
        self.addCleanup(self.foreign.close)
        self.home = session.make_dir("home")
        env = {"PATH": os.environ["PATH"], "HOME": self.home,
               "LANG": "C.UTF-8",
               "XDG_RUNTIME_DIR": session.make_dir("runtime")}
        self.shell = session.launch(env)
        self.addCleanup(self.shell.kill)
        self.window = self.shell.window(title=TITLE, timeout=START_TIMEOUT)
        self.origins = {"start": session.origin, "other": session.other_origin,
                        "foreign": self.foreign}

    # Steps.

    def step_click(self):
        # A click before the frame has its script would test nothing.
        framed = any("<iframe" in page.body.decode()
                     for page in self.row.pages.values()
                     if isinstance(page, Page))
        wanted = {"ready", "frame ready"} if framed else {"ready"}
        self.assertTrue(wait_until(lambda: wanted <= set(self.reports())),
                        f"the page did not get ready: {self.reports()}")
        x, y, width, height = self.session.geometry(self.window)
        self.session.click(self.window, width // 2, height // 2)

    def step_wait(self):
        pass

    def step_drop_file(self):
        notes = os.path.join(self.home, "notes.txt")
        with open(notes, "w") as f:
            f.write(f"{NOTES_WORD} FROM HOME\n")
        self.drag([notes])

    def step_drop_link(self):
        self.drag(["--uri", f"{FOREIGN_ORIGIN}/news"])

    def drag(self, arguments):
        if not DRAG_SOURCE:
            self.skipTest("no drag source program")
        self.assertTrue(wait_until(lambda: "ready" in self.reports()))
        self.drag_record = os.path.join(self.session.artifacts, "drag.out")
        with open(self.drag_record, "wb") as out:
            source = subprocess.Popen([DRAG_SOURCE, *arguments],
                                      env=self.session.x_env(), stdout=out,
                                      stderr=subprocess.DEVNULL)
        self.addCleanup(stop, source)
        found = wait_until(lambda: self.session.run_x(
            "xdotool", "search", "--onlyvisible", "--name",
            "tessera drag source").split())
        self.assertTrue(found, "the drag source did not show")
        sx, sy, sw, sh = self.session.geometry(int(found[0]))
        x, y, width, height = self.session.geometry(self.window)
        target = (x + width * 3 // 4, y + height * 3 // 4)
        # GTK starts a drag only once the pointer has moved past a threshold
        # with the button held, and a target hears it only while the pointer
        # moves over it: hence the steps, each given time to be handled.
        steps = [("mousemove", sx + sw // 2, sy + sh // 2), ("mousedown",),
                 ("mousemove", sx + sw // 2 + 20, sy + sh // 2 + 20),
                 ("mousemove", (sx + target[0]) // 2, (sy + target[1]) // 2),
                 ("mousemove", target[0] - 10, target[1] - 10),
                 ("mousemove", *target), ("heard",),
                 ("mousemove", target[0] + 5, target[1] + 5), ("mouseup",)]
        for move in steps:
            if move[0] == "mousemove":
                self.session.run_x("xdotool", "mousemove", str(move[1]),
                                   str(move[2]))
            elif move[0] == "heard":
                # The page's answer to the drag reaches the source with the
                # next move; released before it, the drop is nobody's.
                if DRAGS_REACH_THE_PAGE:
                    self.assertTrue(
                        wait_until(lambda: "drag heard" in self.reports()),
                        "the drag never came over the page")
            else:
                self.session.run_x("xdotool", move[0], "1")
            time.sleep(0.4)

    def drag_end(self):
        """How the drag source saw its drag end, once it has."""
        def ended():
            with open(self.drag_record) as f:
                lines = f.read().split()
            return lines and lines[0]
        end = wait_until(ended)
        self.assertTrue(end, "the drag never ended")
        return DROPPED if end == "dropped" else NOT_TAKEN

    # Observations.

    def reports(self):
        return [request.query["result"][0]
                for request in self.session.origin.requests_for("/report")
                if "result" in request.query]

    def title(self):
        return self.shell.title(self.window)

    def screen_text(self):
        shot = self.session.screenshot("screen")
        return self.session.read_text(shot, SCREEN)

    def where(self, text):
        """What the window shows: a title other than the application's, the
        error page, or the application's page with its words."""
        title = self.title()
        if "BLOCKED" in squeezed(text):
            return BLOCKED
        if title != TITLE:
            return f"title {title}" if title else "no title"
        if squeezed(WORDS) in squeezed(text):
            return STAYS
        return f"title {title} over other text: {text!r}"

    def look_outcome(self):
        dropping = self.row.step.startswith("drop")
        if not dropping:
            self.assertTrue(wait_until(lambda: "acting" in self.reports()),
                            f"the page never acted: {self.reports()}")
        moves = any(not outcome.startswith(STAYS)
                    for outcome in self.expected)
        text = [""]

        def moved():
            text[0] = self.screen_text()
            return self.where(text[0]) != STAYS
        # A row that must stay is given SETTLE to move all the same; one
        # that must move is waited for.
        wait_until(moved, timeout=TIMEOUT if moves else SETTLE, interval=1)
        text[0] = self.screen_text()
        self.text = text[0]
        where = self.where(text[0])
        return f"{where}, {self.drag_end()}" if dropping else where

    def look_back(self):
        """The title the page left for, once it is back on the application's
        page; what it shows instead when it never comes back."""
        self.assertTrue(wait_until(lambda: "acting" in self.reports()))
        away = wait_until(lambda: self.title() != TITLE and self.title())
        back = wait_until(lambda: self.title() == TITLE)

        def shows_the_page():
            # The title comes back before the page is painted again.
            self.text = self.screen_text()
            return self.where(self.text) == STAYS
        wait_until(shows_the_page, interval=1)
        outcome = self.where(self.text)
        if not away:
            return f"never left: {outcome}"
        return f"back from {away}" if back and outcome == STAYS else \
            f"left for {away}, then {outcome}"

    def run_row(self):
        getattr(self, "step_" + self.row.step.replace(" ", "_"))()
        outcome = getattr(self, "look_" + self.row.look)()
        with self.subTest("outcome"):
            self.assertIn(outcome, self.expected,
                          f"{PROFILE} build; reports {self.reports()}")
        for word in self.row.hidden:
            with self.subTest("hidden", word=word):
                self.assertNotIn(squeezed(word), squeezed(self.text))
        if self.row.target:
            with self.subTest("requests"):
                self.check_target()
        with self.subTest("shell"):
            self.assertIsNone(self.shell.process.poll(), "the shell ended")

    def check_target(self):
        name, path = self.row.target
        origin = self.origins[name]
        arrived = origin.requests_for(path)
        refused = all(outcome == BLOCKED or outcome.startswith(STAYS)
                      for outcome in self.expected)
        if refused and self.row.judged_at_response:
            # The request left once; nothing followed it.
            self.assertEqual([r.path for r in arrived], [path],
                             f"{name} got {origin.paths()}")
            return
        if refused:
            # Refused: nothing went out, and the foreign origin heard of
            # nothing but the frames it serves.
            self.assertEqual([r.path for r in arrived], [],
                             f"{name} got {origin.paths()}")
            if name == "foreign":
                frames = set(self.row.foreign_pages)
                self.assertEqual(
                    [p for p in self.foreign.paths() if p not in frames], [])
            return
        self.assertEqual(len(arrived), 1, f"{name} got {origin.paths()}")
        request = arrived[0]
        print(f"{self.name}: {request.method} {path} Referer"
              f" {header(request, 'Referer')!r} Sec-Fetch-Site"
              f" {header(request, 'Sec-Fetch-Site')!r} Sec-Fetch-Mode"
              f" {header(request, 'Sec-Fetch-Mode')!r}", file=sys.stderr)
        if self.row.referer is not None:
            self.assertEqual(header(request, "Referer"), self.row.referer)
            # WebKit says "none" for a navigation the user started, such as
            # an address the shell loads; a page's own goes with its site.
            self.assertNotEqual(header(request, "Sec-Fetch-Site"), "none")
        if self.row.body is not None:
            self.assertEqual(request.method, "POST")
            self.assertIn(self.row.body, request.body)


def _add_rows():
    for name in ROWS:
        setattr(NavigationGateTest, "test_" + name,
                lambda self: self.run_row())


_add_rows()

if __name__ == "__main__":
    unittest.main()
