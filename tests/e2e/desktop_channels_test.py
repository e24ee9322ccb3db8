"""What crosses between the page and the rest of the desktop, end to end, in
the build under test (TESSERA_E2E_PROFILE: "default" or "strict"): the X
selections (the clipboard and the primary selection, which another program
owns and reads), drags into and out of the window, and the keys and buttons
that could open a menu over the page or take the keyboard away from it.

One table, run in order against one launch of the shell: each row is a
step the test takes, what it looks at afterwards, and what each build must
show. Other programs are played by helpers: selection_peer owns or reads a
selection, drag_source drags onto the shell, drop_target takes what is
dragged out of it."""

import os
import struct
import subprocess
import time
import unittest
import zlib

from e2e_harness import (START_TIMEOUT, TIMEOUT, Page, Session, stop,
                         wait_until)

PROFILE = os.environ.get("TESSERA_E2E_PROFILE", "default")
DRAG_SOURCE = os.environ.get("TESSERA_E2E_DRAG_SOURCE")
DROP_TARGET = os.environ.get("TESSERA_E2E_DROP_TARGET")
SELECTION_PEER = os.environ.get("TESSERA_E2E_SELECTION_PEER")

TITLE = "channels"
# How long a step that must change nothing is given to change something.
SETTLE = 1.5
# Where the drop target stands on the screen, over the shell's window and
# clear of the page's elements.
DROP_TARGET_AT = (900, 700)
PEER_TEXT = "PEER HOLDS THIS"


def png(width, height, rgb):
    """A PNG image of one colour."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    row = b"\0" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0,
                                       0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


# Every element sits at a fixed place, so that the steps can point at it
# (x, y of its middle in the page); the page reports what it hears.
PAGE = Page(f"""<html><head><title>{TITLE}</title><style>
body {{ margin: 0; font: 24px sans-serif; }}
.at {{ position: absolute; width: 300px; height: 100px; margin: 0; }}
</style></head><body>
<input id="first" class="at" style="left: 0; top: 0" value="PAGE FIELD TEXT">
<textarea id="paste" class="at" style="left: 320px; top: 0"></textarea>
<p id="secret" class="at" style="left: 640px; top: 0">PAGE SECRET TEXT</p>
<button id="copy" class="at" style="left: 0; top: 120px">copy</button>
<button id="write" class="at" style="left: 320px; top: 120px">write</button>
<button id="select" class="at" style="left: 640px; top: 120px">select</button>
<button id="dompaste" class="at" style="left: 960px; top: 120px">paste</button>
<a id="link" class="at" href="/dragged-link"
   style="left: 0; top: 240px">PAGE LINK</a>
<img id="image" class="at" src="/image.png" style="left: 320px; top: 240px">
<div id="draggable" class="at" draggable="true"
     style="left: 640px; top: 240px; background: #ccc">drag me</div>
<div id="zone" class="at"
     style="left: 960px; top: 240px; background: #eef">zone</div>
<div id="droparea" class="at"
     style="left: 0; top: 360px; width: 600px; height: 300px">drop here</div>
<input id="last" class="at" style="left: 0; top: 680px">
<script>
function report(kind, detail) {{
  fetch("/report?kind=" + encodeURIComponent(kind) + "&detail=" +
        encodeURIComponent(detail));
}}
const byId = (id) => document.getElementById(id);
window.addEventListener("keydown", (e) => report("key", e.key), true);
byId("copy").onclick = () => {{
  document.addEventListener("copy", (e) => {{
    e.clipboardData.setData("text/plain", "PAGE COPY EVENT");
    e.preventDefault();
  }}, {{once: true}});
  document.execCommand("copy");
}};
byId("write").onclick = () => navigator.clipboard.writeText("PAGE ASYNC WRITE")
    .catch(() => {{}});
byId("select").onclick = () => {{
  const range = document.createRange();
  range.selectNodeContents(byId("secret"));
  getSelection().removeAllRanges();
  getSelection().addRange(range);
}};
byId("dompaste").onclick = () => {{
  byId("paste").focus();
  document.execCommand("paste");
}};
byId("last").addEventListener("input", (e) => report("last", e.target.value));
byId("paste").addEventListener("input", (e) => {{
  report("pasted", e.target.value);
  e.target.value = "";
}});
for (const type of ["dragenter", "dragover", "drop"]) {{
  byId("droparea").addEventListener(type, (e) => {{
    e.preventDefault();
    report("drag in", type);
  }});
}}
byId("draggable").addEventListener("dragstart",
    (e) => e.dataTransfer.setData("text/plain", "PAGE DRAG DATA"));
byId("zone").addEventListener("dragover", (e) => e.preventDefault());
byId("zone").addEventListener("drop", (e) => {{
  e.preventDefault();
  report("zone got", e.dataTransfer.getData("text/plain"));
}});
</script></body></html>""")

FIELD = (150, 50)
PASTE = (470, 50)
SECRET = (790, 50)
# On the secret's text itself, where a press starts a drag of the selection.
SECRET_TEXT = (700, 14)
COPY = (150, 170)
WRITE = (470, 170)
SELECT = (790, 170)
DOM_PASTE = (1110, 170)
LINK = (60, 290)
IMAGE = (470, 290)
DRAGGABLE = (790, 290)
ZONE = (1110, 290)
DROP_AREA = (300, 510)
LAST = (150, 730)

THE_PAGES = "the page's text"
THE_PEERS = "the other program's text"
NOTHING = "nothing"
NO_MENU = "no menu, keys reach the page"
DROP_HEARD = {"default": "the page heard the drop",
              "strict": "the page heard nothing"}

# (name, step, look, {build: what it must show}); steps and looks are
# methods of DesktopChannelsTest below, named with their arguments.
ROWS = [
    # --- The page's text to the desktop's selections ---
    # Another program owns the selection first. The strict build's refusal
    # leaves it empty: WebKit makes the selection the shell's before anyone
    # can refuse, and the shell then holds nothing in it.
    ("page copies with execCommand", ("click_to_copy", COPY),
     ("selection", "clipboard"), {"default": THE_PAGES, "strict": NOTHING}),
    ("page writes the async clipboard", ("click_to_copy", WRITE),
     ("selection", "clipboard"), {"default": THE_PAGES, "strict": NOTHING}),
    # The key filter takes every key with Control, in both builds.
    ("select all and Control+C", ("keys_to_copy", "ctrl+a", "ctrl+c"),
     ("selection", "clipboard"), {"default": THE_PEERS, "strict": THE_PEERS}),
    ("Control+Insert", ("keys_to_copy", "shift+Home", "ctrl+Insert"),
     ("selection", "clipboard"), {"default": THE_PEERS, "strict": THE_PEERS}),
    ("Shift+Delete cuts a field's text", ("keys_to_copy", "End", "shift+Home",
                                          "shift+Delete"),
     ("selection", "clipboard"), {"default": THE_PAGES, "strict": NOTHING}),
    ("page's script selects text", ("click_to_select", SELECT),
     ("selection", "primary"), {"default": THE_PAGES, "strict": NOTHING}),
    ("user selects text", ("select_paragraph", SECRET),
     ("selection", "primary"), {"default": THE_PAGES, "strict": NOTHING}),
    # The page keeps its own selection: typing replaces it.
    ("typing over a selection made with Shift+Home",
     ("keys_in", LAST, "a", "b", "c", "shift+Home"), ("typed_over",),
     {"default": "typing replaced the selection",
      "strict": "typing replaced the selection"}),
    # --- Another program's text into the page ---
    ("middle button pastes the primary selection",
     ("paste", "primary", "middle_click"), ("pasted",),
     {"default": "pasted " + PEER_TEXT, "strict": NOTHING}),
    ("Shift+Insert", ("paste", "clipboard", "shift+Insert"), ("pasted",),
     {"default": NOTHING, "strict": NOTHING}),
    ("Shift+KP_Insert", ("paste", "clipboard", "shift+KP_Insert"),
     ("pasted",), {"default": "pasted " + PEER_TEXT, "strict": NOTHING}),
    ("Control+V", ("paste", "clipboard", "ctrl+v"), ("pasted",),
     {"default": NOTHING, "strict": NOTHING}),
    ("Control+Shift+V", ("paste", "clipboard", "ctrl+shift+v"), ("pasted",),
     {"default": NOTHING, "strict": NOTHING}),
    # WebKit lets a script paste only what its own origin copied: another
    # program's text stays out in both builds, with no prompt shown.
    ("page pastes with execCommand", ("paste", "clipboard", "dom_paste"),
     ("pasted",), {"default": NOTHING, "strict": NOTHING}),
    # --- Drags from another program onto the page ---
    ("file dragged in", ("drag_in", "file"), ("drag_heard",), DROP_HEARD),
    ("link dragged in", ("drag_in", "--uri", "http://127.0.0.1:9/elsewhere"),
     ("drag_heard",), DROP_HEARD),
    ("text dragged in", ("drag_in", "--text", "TEXT FROM ELSEWHERE"),
     ("drag_heard",), DROP_HEARD),
    # --- Drags from the page onto another program ---
    ("link dragged out", ("drag_out", LINK), ("dropped_outside",),
     {"default": "/dragged-link", "strict": NOTHING}),
    ("image dragged out", ("drag_out", IMAGE), ("dropped_outside",),
     {"default": "/image.png", "strict": NOTHING}),
    ("selection dragged out", ("drag_selection_out",), ("dropped_outside",),
     {"default": "PAGE SECRET TEXT", "strict": NOTHING}),
    # The page's own drag and drop still works.
    ("element dragged within the page", ("drag_within",), ("zone",),
     {"default": "PAGE DRAG DATA", "strict": "PAGE DRAG DATA"}),
    # --- Menus over the page, and the keyboard focus ---
    ("Menu key in a field", ("keys_in", FIELD, "Menu"), ("menu_and_focus",),
     {"default": NO_MENU, "strict": NO_MENU}),
    ("Shift+F10 in a field", ("keys_in", FIELD, "shift+F10"),
     ("menu_and_focus",), {"default": NO_MENU, "strict": NO_MENU}),
    ("Control+period, the emoji chooser", ("keys_in", FIELD, "ctrl+period"),
     ("menu_and_focus",), {"default": NO_MENU, "strict": NO_MENU}),
    ("right click in a field", ("right_click", FIELD), ("menu_and_focus",),
     {"default": NO_MENU, "strict": NO_MENU}),
    ("Tab past the last element", ("keys_in", LAST, "Tab", "Tab"),
     ("menu_and_focus",), {"default": NO_MENU, "strict": NO_MENU}),
    ("Shift+Tab before the first", ("keys_in", FIELD, "shift+Tab",
                                    "shift+Tab"),
     ("menu_and_focus",), {"default": NO_MENU, "strict": NO_MENU}),
    ("F6", ("keys_in", FIELD, "F6"), ("menu_and_focus",),
     {"default": NO_MENU, "strict": NO_MENU}),
    ("F10", ("keys_in", FIELD, "F10"), ("menu_and_focus",),
     {"default": NO_MENU, "strict": NO_MENU}),
    ("Alt", ("keys_in", FIELD, "alt"), ("menu_and_focus",),
     {"default": NO_MENU, "strict": NO_MENU}),
    ("Alt+space, a window menu", ("keys_in", FIELD, "alt+space"),
     ("menu_and_focus",), {"default": NO_MENU, "strict": NO_MENU}),
    ("Escape", ("keys_in", FIELD, "Escape"), ("menu_and_focus",),
     {"default": NO_MENU, "strict": NO_MENU}),
]


class DesktopChannelsTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        for helper in (DRAG_SOURCE, DROP_TARGET, SELECTION_PEER):
            if not helper:
                raise unittest.SkipTest("a helper program is missing")
        cls.session = Session(f"desktop_channels_{PROFILE}",
                              {"/start": PAGE,
                               "/image.png": Page(png(300, 100, (200, 40, 40)),
                                                  "image/png")})
        cls.addClassCleanup(cls.session.close)
        home = cls.session.make_dir("home")
        cls.shell = cls.session.launch({
            "PATH": os.environ["PATH"], "HOME": home, "LANG": "C.UTF-8",
            "XDG_RUNTIME_DIR": cls.session.make_dir("runtime")})
        cls.addClassCleanup(cls.shell.kill)
        cls.window = cls.shell.window(title=TITLE, timeout=START_TIMEOUT)
        cls.notes = os.path.join(home, "notes.txt")
        with open(cls.notes, "w") as f:
            f.write("NOTES FROM HOME\n")
        cls.drop_target = cls.helper("drop-target.out", [DROP_TARGET])
        found = wait_until(lambda: cls.session.run_x(
            "xdotool", "search", "--onlyvisible", "--name",
            "tessera drop target").split())
        if not found:
            raise AssertionError("the drop target did not show")
        cls.session.run_x("xdotool", "windowmove", found[0],
                          *map(str, DROP_TARGET_AT))

    @classmethod
    def helper(cls, output, command):
        """Starts a helper program whose standard output goes to
        `output` among the artifacts; ended with the test."""
        path = os.path.join(cls.session.artifacts, output)
        with open(path, "wb") as out:
            process = subprocess.Popen(command, env=cls.session.x_env(),
                                       stdout=out,
                                       stderr=subprocess.DEVNULL)
        cls.addClassCleanup(stop, process)
        process.output_path = path
        return process

    @staticmethod
    def output_of(process):
        with open(process.output_path, encoding="utf-8",
                  errors="replace") as f:
            return f.read()

    def test_table(self):
        started = time.monotonic()
        for name, step, look, expected in ROWS:
            with self.subTest(row=name):
                self.row_start = len(self.session.origin.all_requests())
                self.windows_before = set(self.shell.windows())
                self.peers = []
                try:
                    getattr(self, "step_" + step[0])(*step[1:])
                    outcome = getattr(self, "look_" + look[0])(*look[1:])
                finally:
                    for peer in self.peers:
                        stop(peer)
                self.assertEqual(outcome, expected[PROFILE],
                                 f"{PROFILE} build; the page reported"
                                 f" {self.reports()}")
                self.assertIsNone(self.shell.process.poll(), "the shell ended")
                self.put_back()
        print(f"\n{PROFILE} build: {len(ROWS)} rows in"
              f" {time.monotonic() - started:.0f} s", flush=True)

    # The page and the screen.

    def at(self, point):
        """`point` of the page on the screen."""
        x, y, _, _ = self.session.geometry(self.window)
        return (x + point[0], y + point[1])

    def click(self, point, button=1, repeat=1):
        self.session.run_x("xdotool", "mousemove", "--window",
                           str(self.window), str(point[0]), str(point[1]),
                           "click", "--repeat", str(repeat), str(button))

    def select_paragraph(self, point):
        """Selects the paragraph at `point` as a user does: three clicks."""
        # Past the double-click time, so that the click before does not
        # count among them.
        time.sleep(0.6)
        self.click(point, repeat=3)

    def reports(self, kind=None):
        """What the page reported since the row started, as (kind, detail)
        pairs, or the details of one kind."""
        found = [(r.query["kind"][0], r.query.get("detail", [""])[0])
                 for r in self.session.origin.all_requests()[self.row_start:]
                 if r.path == "/report"]
        return [d for k, d in found if k == kind] if kind else found

    def menus(self):
        """The shell's windows that came since the row started: menus,
        popovers, choosers."""
        return [w for w in self.shell.windows()
                if w not in self.windows_before]

    def put_back(self):
        """Leaves the page as the next row expects it: no menu, and the
        keyboard focus in the page."""
        if self.menus():
            self.session.keys("Escape")
        self.click(FIELD)

    def own(self, selection, text=PEER_TEXT):
        """Another program owns `selection` ("primary" or "clipboard") with
        `text` until the row ends."""
        peer = self.helper(f"own-{len(self.peers)}.out",
                           [SELECTION_PEER, "own", selection, text])
        self.peers.append(peer)
        self.assertTrue(wait_until(lambda: "owned" in self.output_of(peer)),
                        f"the peer never owned the {selection}")

    # Steps.

    def step_click_to_copy(self, button):
        self.own("clipboard")
        self.click(button)

    def step_keys_to_copy(self, *keys):
        self.own("clipboard")
        self.click(FIELD)
        self.session.keys(*keys)

    def step_click_to_select(self, button):
        self.own("primary")
        self.click(button)

    def step_select_paragraph(self, point):
        self.own("primary")
        self.select_paragraph(point)

    def step_paste(self, selection, how):
        self.own(selection)
        if how == "middle_click":
            self.click(PASTE, button=2)
        elif how == "dom_paste":
            self.click(DOM_PASTE)
        else:
            self.click(PASTE)
            self.session.keys(how)

    def step_drag_in(self, *arguments):
        if arguments == ("file",):
            arguments = (self.notes,)
        source = self.helper(f"drag-source-{len(self.reports())}.out",
                             [DRAG_SOURCE, *arguments])
        self.peers.append(source)
        found = wait_until(lambda: self.session.run_x(
            "xdotool", "search", "--onlyvisible", "--name",
            "tessera drag source").split())
        self.assertTrue(found, "the drag source did not show")
        sx, sy, sw, sh = self.session.geometry(int(found[0]))
        self.session.drag((sx + sw // 2, sy + sh // 2), self.at(DROP_AREA))

    def step_drag_out(self, point):
        self.dropped_before = self.output_of(self.drop_target)
        x, y = DROP_TARGET_AT
        self.session.drag(self.at(point), (x + 120, y + 120))

    def step_drag_selection_out(self):
        self.select_paragraph(SECRET)
        # Long enough for the drag's press not to count as a fourth click.
        time.sleep(0.6)
        self.step_drag_out(SECRET_TEXT)

    def step_drag_within(self):
        self.session.drag(self.at(DRAGGABLE), self.at(ZONE))

    def step_keys_in(self, point, *keys):
        self.click(point)
        self.session.keys(*keys)

    def step_right_click(self, point):
        self.click(point, button=3)

    # Looks.

    def look_selection(self, selection):
        """Whose text another program reads from `selection`: as soon as it
        is not the program's own any more, or once the step had time to
        change it."""
        peers = "text: " + PEER_TEXT

        def changed():
            text = subprocess.run([SELECTION_PEER, "read", selection],
                                  env=self.session.x_env(),
                                  capture_output=True, text=True,
                                  timeout=TIMEOUT).stdout.strip()
            return text if text != peers else None
        read = wait_until(changed, timeout=SETTLE, interval=0.2) or peers
        if read == peers:
            return THE_PEERS
        if read.startswith("text: PAGE"):
            return THE_PAGES
        return NOTHING if read == "none" else read

    def look_typed_over(self):
        """What the last field holds once a key is typed over its
        selection, a while after it was made."""
        time.sleep(SETTLE / 2)
        self.session.keys("x")
        typed = wait_until(lambda: "x" in self.reports("last")[-1:],
                           timeout=SETTLE)
        return ("typing replaced the selection" if typed else
                f"the field holds {self.reports('last')[-1:]}")

    def look_pasted(self):
        pasted = wait_until(lambda: self.reports("pasted"), timeout=SETTLE)
        return "pasted " + pasted[0] if pasted else NOTHING

    def look_drag_heard(self):
        """What the page heard of a drag from another program."""
        heard = wait_until(lambda: "drop" in self.reports("drag in"),
                           timeout=SETTLE)
        if heard:
            return "the page heard the drop"
        return ("the page heard the drag" if self.reports("drag in") else
                "the page heard nothing")

    def look_dropped_outside(self):
        """What the other program got: the line it printed, or nothing."""
        def dropped():
            new = self.output_of(self.drop_target)[len(self.dropped_before):]
            return new.strip()
        got = wait_until(dropped, timeout=SETTLE)
        if not got:
            return NOTHING
        for expected in ("/dragged-link", "/image.png", "PAGE SECRET TEXT"):
            if expected in got:
                return expected
        return got

    def look_zone(self):
        got = wait_until(lambda: self.reports("zone got"), timeout=SETTLE)
        return got[0] if got else NOTHING

    def look_menu_and_focus(self):
        """Whether a menu shows over the page, and whether the next key
        still reaches it."""
        time.sleep(SETTLE / 2)
        menu = bool(self.menus())
        self.session.keys("q")
        reached = wait_until(lambda: "q" in self.reports("key"),
                             timeout=SETTLE)
        return (("a menu" if menu else "no menu") + ", " +
                ("keys reach the page" if reached else
                 "keys no longer reach the page"))


if __name__ == "__main__":
    unittest.main()
