"""Runs the shell under Xvfb and a window manager against local origins
that record what the browser sent, and looks at its window with the X tools
and at the screen through OCR.

Paths come from the environment that CTest sets:
  TESSERA_E2E_SHELL      the shell built against the local start origin
  TESSERA_E2E_WM_REQUEST the helper that asks the window manager to close,
                         minimise, move or resize a window
  TESSERA_E2E_ARTIFACTS  where logs and screenshots are kept
  TESSERA_E2E_START_PORT, TESSERA_E2E_OTHER_PORT
                         the origins' ports, as the shell was built for
"""

import contextlib
import http.server
import itertools
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

START_PORT = int(os.environ.get("TESSERA_E2E_START_PORT", "47811"))
OTHER_PORT = int(os.environ.get("TESSERA_E2E_OTHER_PORT", "47813"))
START_ORIGIN = f"http://127.0.0.1:{START_PORT}"
OTHER_ORIGIN = f"http://127.0.0.1:{OTHER_PORT}"

OPENBOX_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              "openbox-rc.xml")

TIMEOUT = 20.0
# WebKit starts a network and a web process in a sandbox first; on a busy
# machine that takes a while.
START_TIMEOUT = 90.0
# How much a screenshot is enlarged before OCR reads it.
OCR_SCALE = 3


def wait_until(predicate, timeout=TIMEOUT, interval=0.05):
    """The first true value of predicate(), or None after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class Page:
    """A scripted response. Header values are text whose UTF-8 bytes go on
    the wire as they are."""

    def __init__(self, body="", content_type="text/html; charset=utf-8",
                 headers=(), status=200, cache_control="no-store"):
        self.body = body.encode() if isinstance(body, str) else body
        self.content_type = content_type
        self.headers = list(headers)
        self.status = status
        self.cache_control = cache_control


# Orders the requests of all origins by arrival.
_arrivals = itertools.count()


class Request:
    """One request as it arrived, at `time` (monotonic seconds). Header
    values are the wire bytes, and so is the body; `order` ranks it among
    the requests of every origin."""

    def __init__(self, origin, path, query, headers, method="GET", body=b""):
        self.origin = origin
        self.path = path
        self.query = query
        self.headers = headers
        self.method = method
        self.body = body
        self.order = next(_arrivals)
        self.time = time.monotonic()

    def header_values(self, name):
        return [value for key, value in self.headers if key == name]


class Origin:
    """An HTTP origin on 127.0.0.1 serving `pages` (path -> Page, or a
    function of the Request that returns one) to GET and POST alike; any
    other path gets an empty 200 reply. Records every request, a POST with
    its body."""

    def __init__(self, port, pages):
        self.url = f"http://127.0.0.1:{port}"
        self.pages = pages
        self.requests = []
        self._changed = threading.Condition()
        origin = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                self.serve("GET", b"")

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                self.serve("POST", self.rfile.read(length))

            def serve(self, method, body):
                url = urllib.parse.urlsplit(self.path)
                # http.server reads header bytes as Latin-1: this undoes it.
                headers = [(key, value.encode("latin-1"))
                           for key, value in self.headers.raw_items()]
                request = Request(origin.url, url.path,
                                  urllib.parse.parse_qs(url.query), headers,
                                  method, body)
                with origin._changed:
                    origin.requests.append(request)
                    origin._changed.notify_all()
                page = origin.pages.get(url.path, Page(b"", "text/plain"))
                if callable(page):
                    page = page(request)
                self.send_response(page.status)
                self.send_header("Content-Type", page.content_type)
                self.send_header("Cache-Control", page.cache_control)
                for key, value in page.headers:
                    self.send_header(key, value.encode().decode("latin-1"))
                self.send_header("Content-Length", str(len(page.body)))
                self.end_headers()
                self.wfile.write(page.body)

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                                       Handler)
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever,
                                        daemon=True)
        self._thread.start()

    def wait_for(self, path, timeout=TIMEOUT):
        """The first request for `path`, waiting for it if need be."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                for request in self.requests:
                    if request.path == path:
                        return request
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise AssertionError(f"no request for {path} in {timeout}s;"
                                         f" got {self.paths()}")
                self._changed.wait(remaining)

    def requests_for(self, path):
        with self._changed:
            return [r for r in self.requests if r.path == path]

    def all_requests(self):
        with self._changed:
            return list(self.requests)

    def paths(self):
        with self._changed:
            return [r.path for r in self.requests]

    def close(self):
        self._server.shutdown()
        self._server.server_close()


class StartError(RuntimeError):
    """A step of starting the display or its window manager failed; the
    message names the step and the log to read."""


class Display:
    """An Xvfb server on a free display number, logging to `log_path`."""

    def __init__(self, log_dir, log_name="xvfb.log"):
        self.log_path = os.path.join(log_dir, log_name)
        self._log = open(self.log_path, "wb")
        read_end, write_end = os.pipe()
        # Without -noreset the server resets each time its last client
        # leaves, and the reset drops any client it has accepted but not yet
        # set up: openbox, connecting just as the probe or the xprop that
        # waits for it leaves, then cannot open the display. A busy machine
        # that holds the server back makes the two land together.
        self._process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self._log, stderr=self._log)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            # A server that ends first closes the pipe: an empty line.
            ready = select.select([pipe], [], [], TIMEOUT)[0]
            number = pipe.readline().strip() if ready else ""
        if not number:
            ended = self._process.poll()
            self.close()
            how = (f"in {TIMEOUT:g}s" if ended is None
                   else f"and ended with code {ended}")
            raise StartError(f"Xvfb did not announce a display {how};"
                             f" see {self.log_path}")
        self.name = f":{number}"

    def check_answers(self):
        """Raises StartError unless an X client can connect and read the
        root window."""
        try:
            probe = subprocess.run(
                ["xwininfo", "-root"], env=dict(os.environ, DISPLAY=self.name),
                capture_output=True, text=True, timeout=TIMEOUT)
            if probe.returncode == 0:
                return
            failure = probe.stderr.strip()
        except subprocess.TimeoutExpired:
            failure = f"no answer in {TIMEOUT:g}s"
        raise StartError(f"display {self.name} did not answer ({failure});"
                         f" see {self.log_path}")

    def close(self):
        stop(self._process)
        self._log.close()


class WindowManager:
    """Openbox on `display`, with the tests' configuration: no key bindings,
    so every key reaches the focused window. Its own files go to a home
    folder of its own."""

    def __init__(self, display, home, log_dir, log_name="openbox.log"):
        self.log_path = os.path.join(log_dir, log_name)
        self._log = open(self.log_path, "wb")
        env = dict(os.environ, DISPLAY=display.name, HOME=home)
        for name in ["XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                     "XDG_STATE_HOME"]:
            env.pop(name, None)
        self._process = subprocess.Popen(
            ["openbox", "--config-file", OPENBOX_CONFIG], env=env,
            stdout=self._log, stderr=self._log)
        # Openbox names itself on the root window once it manages the
        # screen; windows mapped before that would go unmanaged.
        def managing():
            if self._process.poll() is not None:
                raise StartError(
                    f"openbox ended with code {self._process.returncode};"
                    f" see {self.log_path}")
            return "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                capture_output=True, text=True, timeout=TIMEOUT).stdout
        try:
            if not wait_until(managing):
                raise StartError(f"openbox did not take the screen in"
                                 f" {TIMEOUT:g}s; see {self.log_path}")
        except BaseException:
            self.close()
            raise

    def close(self):
        self._process.terminate()
        self._process.wait(timeout=10)
        self._log.close()


class XSession:
    """A display that answers, with the window manager on it; the logs go
    to `log_dir`. The one start-up of both for every end-to-end run.

    A start that fails is made once more. The failed server keeps its
    display number until the second start has one, so that the second
    runs on another number, and the second start's logs take a "-retry"
    suffix, so that the first's stay to be read."""

    def __init__(self, home, log_dir):
        with contextlib.ExitStack() as failed:
            try:
                self._start(home, log_dir, "", failed)
            except StartError as first:
                print(f"{first}; starting once more", file=sys.stderr)
                try:
                    self._start(home, log_dir, "-retry", failed)
                except StartError as second:
                    raise StartError(
                        "the display and window manager failed to start"
                        f" twice:\n  {first}\n  {second}") from None

    def _start(self, home, log_dir, suffix, failed):
        """Starts the display and the window manager; a display whose start
        failed goes to the `failed` exit stack."""
        display = Display(log_dir, f"xvfb{suffix}.log")
        try:
            display.check_answers()
            self.window_manager = WindowManager(display, home, log_dir,
                                                f"openbox{suffix}.log")
        except BaseException:
            failed.callback(display.close)
            raise
        self.display = display

    def close(self):
        self.window_manager.close()
        self.display.close()


class Session:
    """One display with its window manager, the two origins and a work
    folder with a private home and runtime folder; `launch` starts the shell
    in it."""

    def __init__(self, name, pages, other_pages=None):
        self.shell_path = os.environ["TESSERA_E2E_SHELL"]
        self.wm_request_path = os.environ["TESSERA_E2E_WM_REQUEST"]
        artifacts = os.environ.get("TESSERA_E2E_ARTIFACTS",
                                   tempfile.gettempdir())
        self.artifacts = os.path.join(artifacts, name)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        self.work_dir = tempfile.mkdtemp(prefix=f"tessera-e2e-{name}-")
        self._closers = [lambda: shutil.rmtree(self.work_dir,
                                               ignore_errors=True)]
        try:
            x_session = XSession(self.make_dir("wm-home"), self.artifacts)
            self._closers.append(x_session.close)
            self.display = x_session.display
            self.origin = Origin(START_PORT, pages)
            self._closers.append(self.origin.close)
            self.other_origin = Origin(OTHER_PORT, other_pages or {})
            self._closers.append(self.other_origin.close)
        except BaseException:
            self.close()
            raise

    def make_dir(self, name, mode=0o700):
        path = os.path.join(self.work_dir, name)
        os.makedirs(path, mode=mode)
        return path

    def x_env(self):
        return dict(os.environ, DISPLAY=self.display.name)

    def all_requests(self):
        """The requests of both origins in the order they arrived."""
        return sorted(self.origin.all_requests() +
                      self.other_origin.all_requests(),
                      key=lambda request: request.order)

    def launch(self, env, cwd=None):
        """Starts the shell with exactly `env` plus the display, in `cwd`
        (the test's own working folder if None)."""
        return Shell(self, dict(env, DISPLAY=self.display.name,
                                GDK_BACKEND="x11", GTK_A11Y="none"), cwd)

    def close(self):
        while self._closers:
            self._closers.pop()()

    # X tools.

    def run_x(self, *command):
        return subprocess.run(command, env=self.x_env(), capture_output=True,
                              text=True, timeout=TIMEOUT).stdout

    def xprop(self, window, prop):
        """The value of `prop` on `window` ("root" for the root window), or
        None when it is not set."""
        where = ["-root"] if window == "root" else ["-id", str(window)]
        out = self.run_x("xprop", *where, prop).strip()
        if "=" not in out:
            return None
        return out.split("=", 1)[1].strip()

    def geometry(self, window):
        """(x, y, width, height) of `window` on the screen, without the
        window manager's frame."""
        fields = {}
        for line in self.run_x("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return tuple(int(fields[key]) for key in [
            "Absolute upper-left X", "Absolute upper-left Y", "Width",
            "Height"])

    def outer_geometry(self, window):
        """(x, y, width, height) of `window` with the frame that the window
        manager puts around it (_NET_FRAME_EXTENTS)."""
        x, y, width, height = self.geometry(window)
        extents = self.xprop(window, "_NET_FRAME_EXTENTS")
        left, right, top, bottom = (
            [int(v) for v in extents.split(",")] if extents else [0] * 4)
        return (x - left, y - top, width + left + right,
                height + top + bottom)

    def work_area(self):
        """(x, y, width, height) of the screen's work area, as the window
        manager publishes it."""
        value = self.xprop("root", "_NET_WORKAREA")
        return tuple(int(v) for v in value.split(",")[:4])

    def viewable_windows(self):
        """The root's children that are mapped and viewable."""
        ids = []
        for line in self.run_x("xwininfo", "-root", "-children").splitlines():
            line = line.strip()
            if line.startswith("0x"):
                window = line.split()[0]
                if "IsViewable" in self.run_x("xwininfo", "-id", window):
                    ids.append(int(window, 16))
        return ids

    def pointer_to(self, window, x, y):
        """Moves the pointer to (x, y) inside `window`."""
        self.run_x("xdotool", "mousemove", "--window", str(window), str(x),
                   str(y))

    def click(self, window, x, y, button=1):
        """Clicks at (x, y) inside `window`."""
        self.run_x("xdotool", "mousemove", "--window", str(window), str(x),
                   str(y), "click", str(button))

    def drag(self, start, end, before_release=None):
        """Drags with the left button from `start` to `end` (x, y on the
        screen); `before_release`, if given, runs over `end` with the button
        still down."""
        # GTK starts a drag only once the pointer has moved past a threshold
        # with the button held, and a target hears it only while the pointer
        # moves over it: hence the steps, each given time to be handled.
        (sx, sy), (ex, ey) = start, end
        self.run_x("xdotool", "mousemove", str(sx), str(sy), "mousedown", "1")
        for x, y in [(sx + 20, sy + 20), ((sx + ex) // 2, (sy + ey) // 2),
                     (ex - 10, ey - 10), (ex, ey)]:
            time.sleep(0.4)
            self.run_x("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.4)
        if before_release:
            before_release()
        # The target's answer reaches the source with the next move;
        # released before it, the drop is nobody's.
        self.run_x("xdotool", "mousemove", str(ex + 5), str(ey + 5))
        time.sleep(0.4)
        self.run_x("xdotool", "mouseup", "1")

    def keys(self, *keys, delay=0.15):
        for key in keys:
            self.run_x("xdotool", "key", key)
            time.sleep(delay)

    def screenshot(self, name):
        path = os.path.join(self.artifacts, name + ".png")
        self.run_x("import", "-window", "root", path)
        return path

    def enlarged_for_ocr(self, screenshot, area=None):
        """A grey copy of `area` (width, height, x, y; the whole screenshot
        when None), OCR_SCALE times as large, for OCR."""
        enlarged = screenshot[:-len(".png")] + "-ocr.pgm"
        crop = []
        if area:
            width, height, x, y = area
            crop = ["-crop", f"{width}x{height}+{x}+{y}", "+repage"]
        # Tesseract reads screen fonts best enlarged, in grey. The copy is
        # written uncompressed: compressing it as a PNG took ten times as
        # long as enlarging it.
        subprocess.run(["convert", screenshot, *crop, "-colorspace", "Gray",
                        "-resize", f"{OCR_SCALE * 100}%", enlarged],
                       check=True, timeout=TIMEOUT)
        return enlarged

    def read_text(self, screenshot, area):
        """The text that OCR reads in `area` (width, height, x, y) of a
        screenshot; the text is kept next to the screenshot."""
        base = screenshot[:-len(".png")] + "-ocr"
        subprocess.run(["tesseract", self.enlarged_for_ocr(screenshot, area),
                        base], capture_output=True, check=True, timeout=60)
        with open(base + ".txt", encoding="utf-8") as f:
            return f.read()

    def differing_pixels(self, first, second):
        """How many pixels of two screenshots differ."""
        # compare prints the count on standard error and exits with 1 when
        # the images differ.
        result = subprocess.run(["compare", "-metric", "AE", first, second,
                                 "null:"], capture_output=True, text=True,
                                timeout=TIMEOUT)
        return int(float(result.stderr.split()[0]))

    def dark_share(self, screenshot, area):
        """The share of dark pixels in `area` (width, height, x, y) of a
        screenshot, from 0 to 1."""
        width, height, x, y = area
        out = self.run_x("convert", screenshot, "-crop",
                         f"{width}x{height}+{x}+{y}", "-colorspace", "Gray",
                         "-threshold", "50%", "-format", "%[fx:1-mean]",
                         "info:")
        return float(out)

    def ask_window_manager(self, window, request, *numbers):
        """Asks the window manager to change `window` as another program on
        the display can (see wm_request.c for the requests)."""
        subprocess.run([self.wm_request_path, str(window), request,
                        *map(str, numbers)], env=self.x_env(), check=True,
                       timeout=TIMEOUT)

    def close_through_window_manager(self, window):
        self.ask_window_manager(window, "close")


class Shell:
    """A running shell; its output goes to the session's artifacts."""

    def __init__(self, session, env, cwd=None):
        self.session = session
        index = len([f for f in os.listdir(session.artifacts)
                     if f.startswith("shell")]) // 2
        self.stdout_path = os.path.join(session.artifacts, f"shell{index}.out")
        self.stderr_path = os.path.join(session.artifacts, f"shell{index}.err")
        with open(self.stdout_path, "wb") as out, \
                open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([session.shell_path], env=env,
                                            cwd=cwd, stdout=out, stderr=err)

    def window(self, title=None, timeout=TIMEOUT):
        """The shell's visible top-level window, once it shows `title`."""
        def find():
            if self.process.poll() is not None:
                raise AssertionError(
                    f"the shell ended with {self.process.returncode} before"
                    f" showing a window; see {self.stderr_path}")
            windows = self.windows()
            if len(windows) != 1:
                return None
            if title is not None and self.title(windows[0]) != title:
                return None
            return windows[0]
        window = wait_until(find, timeout)
        if not window:
            raise AssertionError(
                f"no window titled {title!r}; windows: {self.windows()}")
        return window

    def windows(self):
        out = self.session.run_x("xdotool", "search", "--onlyvisible",
                                 "--pid", str(self.process.pid))
        return [int(w) for w in out.split()]

    def dialogs(self):
        """The titles of the dialog windows the shell shows; a tooltip or
        menu does not count."""
        return [self.title(window) for window in self.windows()
                if "_NET_WM_WINDOW_TYPE_DIALOG" in (self.session.xprop(
                    window, "_NET_WM_WINDOW_TYPE") or "")]

    def title(self, window):
        value = self.session.xprop(window, "_NET_WM_NAME")
        return None if value is None else value.strip('"')

    def wait_exit(self, timeout=TIMEOUT):
        return self.process.wait(timeout=timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def stdout(self):
        with open(self.stdout_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def web_processes(self):
        """The ids of the shell's own WebKit web processes: descendants of
        the shell, found through its process tree (their sandbox sits in
        between)."""
        return [pid for pid in descendants(self.process.pid)
                if program_of(pid) == "WebKitWebProcess"]


def stop(process):
    """Ends `process`: asked first, killed when it does not end in 10 s (a
    server that stopped answering may not get to its SIGTERM handler)."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def assert_start_failure(test, result, record):
    """`result` is a start that failed as it should: exit code 1 with an
    ERROR record holding `record`, never WebKit's abort."""
    # A signal, WebKit's abort among them, would be negative.
    test.assertEqual(result.returncode, 1, result.stderr)
    test.assertTrue(
        any(line.startswith("[ERROR:") and record in line
            for line in result.stderr.splitlines()),
        result.stderr)
    test.assertNotIn("readPIDFromPeer", result.stderr)


def _parents():
    """Every process id with its parent's, read from /proc."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                # The name in parentheses may hold spaces; the fields after
                # it are the state and the parent's id.
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
    return parents


def descendants(pid):
    """The ids of every process below `pid` in the process tree."""
    parents = _parents()
    found = []
    frontier = [pid]
    while frontier:
        parent = frontier.pop()
        children = [child for child, p in parents.items() if p == parent]
        found += children
        frontier += children
    return found


def program_of(pid):
    """The file name of the program that process `pid` runs, or None when
    it has gone."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            argv0 = f.read().split(b"\0", 1)[0]
    except OSError:
        return None
    return os.path.basename(argv0.decode(errors="replace"))


def files_under(path):
    """Every file and folder below `path`, relative to it."""
    found = []
    for root, dirs, files in os.walk(path):
        for name in dirs + files:
            found.append(os.path.relpath(os.path.join(root, name), path))
    return sorted(found)


def user_files(home):
    """The files in a home folder; folders the desktop's own dialogs set
    up for themselves do not count."""
    return [path for path in files_under(home)
            if os.path.isfile(os.path.join(home, path))]
