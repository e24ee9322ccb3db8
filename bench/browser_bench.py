"""What the browser benchmarks share: the local origin, the desktop the
browsers run on, the browsers themselves with a fresh home per launch, and
the readings of their process trees (PSS, CPU time) from /proc.

compare_browsers.py and running_browsers.py import it; it is not run.
"""

import ctypes
import dataclasses
import http.server
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import uuid

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import e2e_harness  # noqa: E402  (Xvfb on a display of its own choosing)

# tessera_bench is built with this origin as its start address.
PORT = 47814
PAGE_URL = f"http://127.0.0.1:{PORT}/"
CONTENT_TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css",
                 ".js": "text/javascript", ".png": "image/png"}
MINIBROWSER_PACKAGE = "libwebkitgtk-6.0-4"
# The programs run besides tessera and MiniBrowser, with their packages.
TOOLS = (("chromium", "chromium"), ("Xvfb", "xvfb"), ("openbox", "openbox"),
         ("xdotool", "xdotool"), ("xprop", "x11-utils"))
# Set in every launch's environment, so that helper processes a browser
# detaches from its own tree are still counted as its own.
MARKER = "TESSERA_BENCH_LAUNCH"


@dataclasses.dataclass(frozen=True)
class Request:
    arrived_at: float  # monotonic
    method: str
    path: str  # without the query
    query: dict  # name -> first value


class Origin:
    """Serves the files of `page_dir` on 127.0.0.1:PORT and logs every
    request with its arrival time; a launch waits for the arrival of the
    requests its page sends. Paths in `beacons` have no file: they are the
    page's reports, answered 204."""

    def __init__(self, log_path, page_dir, beacons=()):
        self._log = open(log_path, "w", encoding="utf-8")
        self._lock = threading.Condition()
        self._label = ""
        self._index = "index.html"
        self._hook = None
        self._requests = []  # this launch's, in order of arrival
        files = {}
        for name in os.listdir(page_dir):
            with open(os.path.join(page_dir, name), "rb") as f:
                files[name] = f.read()
        origin = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _answer(self):
                answer = origin.arrive(time.monotonic(), self.command,
                                       self.path,
                                       self.headers.get("User-Agent", ""))
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    self.rfile.read(length)
                name = (self.path.split("?")[0].lstrip("/")
                        or origin.index())
                if answer is not None:
                    body = answer
                    self.send_response(200)
                    self.send_header("Content-Type", "text/plain")
                elif name in files:
                    body = files[name]
                    self.send_response(200)
                    self.send_header("Content-Type", CONTENT_TYPES[
                        os.path.splitext(name)[1]])
                else:
                    body = b""
                    self.send_response(204 if name in beacons else 404)
                self.send_header("Cache-Control", "no-store")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            do_GET = _answer
            do_POST = _answer

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True

            def handle_error(self, request, client_address):
                # A browser stopped or killed mid-request is no error of
                # the origin's.
                if not isinstance(sys.exc_info()[1], ConnectionError):
                    super().handle_error(request, client_address)

        self._server = Server(("127.0.0.1", PORT), Handler)
        threading.Thread(target=self._server.serve_forever,
                         daemon=True).start()

    def arrive(self, arrived_at, method, target, user_agent):
        """Logs a request; what the launch's hook answers for it, if
        anything (bytes), else None."""
        path, _, query = target.partition("?")
        request = Request(arrived_at, method, path, {
            name: values[0] for name, values in
            urllib.parse.parse_qs(query, keep_blank_values=True).items()})
        with self._lock:
            hook = self._hook
        # Before the arrival is announced: whoever waits for it finds what
        # the hook took at its arrival (a CPU sample, say).
        answer = hook(request) if hook else None
        with self._lock:
            self._log.write(f"{arrived_at:.4f}\t{self._label}\t{method}"
                            f"\t{target}\t{user_agent}\n")
            self._requests.append(request)
            self._lock.notify_all()
        return answer

    def index(self):
        with self._lock:
            return self._index

    def expect(self, label, index="index.html", hook=None):
        """Starts a new launch: requests are logged under `label` and count
        as this launch's, "/" serves the file `index`, and hook(Request),
        called as each request arrives, may answer it with bytes of its
        own."""
        with self._lock:
            self._log.flush()
            self._label = label
            self._index = index
            self._hook = hook
            self._requests = []

    def requests(self):
        """This launch's requests so far, in order of arrival."""
        with self._lock:
            return list(self._requests)

    def wait(self, predicate, timeout, alive):
        """The first true value of predicate(this launch's requests), or
        None after `timeout` or once alive() is false."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while not (value := predicate(self._requests)):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not alive():
                    return None
                self._lock.wait(min(remaining, 0.1))
            return value

    def wait_for(self, paths, timeout, alive):
        """The arrival times of this launch's first request for each of
        `paths`, or None after `timeout` or once alive() is false."""
        def arrivals(requests):
            first = {}
            for request in requests:
                first.setdefault(request.path, request.arrived_at)
            if all(p in first for p in paths):
                return [first[p] for p in paths]
            return None
        return self.wait(arrivals, timeout, alive)

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._log.close()


# Openbox maximises every window, so that the three browsers draw the same
# area: tessera maximises itself, the peers would open at sizes of their own.
# No key is bound, so every key goes to the browser.
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>1</number></desktops>
  <margins>
    <top>0</top><bottom>0</bottom><left>0</left><right>0</right>
  </margins>
  <keyboard></keyboard>
  <mouse></mouse>
  <menu></menu>
  <applications>
    <application class="*"><maximized>yes</maximized></application>
  </applications>
</openbox_config>
"""


class Desktop:
    """Xvfb with openbox, and what shows on it."""

    def __init__(self, out_dir):
        self._display = e2e_harness.Display(out_dir)
        self.name = self._display.name
        self._env = dict(os.environ, DISPLAY=self.name)
        self._window_manager = None
        self._x = None
        try:
            self._start_window_manager(out_dir)
            self._open_x()
        except BaseException:
            self.close()
            raise

    def _start_window_manager(self, out_dir):
        config = os.path.join(out_dir, "openbox-rc.xml")
        with open(config, "w", encoding="utf-8") as f:
            f.write(OPENBOX_CONFIG)
        self._window_manager_log = open(os.path.join(out_dir, "openbox.log"),
                                        "wb")
        self._window_manager = subprocess.Popen(
            ["openbox", "--config-file", config], env=self._env,
            stdout=self._window_manager_log, stderr=subprocess.STDOUT)

        # A window mapped before openbox manages the screen stays unmanaged.
        def managing():
            if self._window_manager.poll() is not None:
                raise RuntimeError("openbox ended with"
                                   f" {self._window_manager.returncode}")
            return "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self._env,
                capture_output=True, text=True).stdout

        if not e2e_harness.wait_until(managing):
            raise RuntimeError("openbox did not start")

    def _open_x(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._connection = x.XOpenDisplay(self.name.encode())
        if not self._connection:
            raise RuntimeError(f"cannot open display {self.name}")
        self._x = x

    def shows_colour(self, point, colour):
        """Whether the screen shows `colour` (r, g, b) at `point` (x, y)."""
        x = self._x
        image = x.XGetImage(self._connection,
                            x.XDefaultRootWindow(self._connection),
                            *point, 1, 1, ctypes.c_ulong(-1).value,
                            2)  # ZPixmap
        pixel = x.XGetPixel(image, 0, 0)
        x.XDestroyImage(image)
        shown = (pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF)
        return all(abs(a - b) <= 8 for a, b in zip(shown, colour))

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self._env,
                       capture_output=True)

    def window_size(self, title):
        """The size of the largest visible window named `title`."""
        ids = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", title],
            env=self._env, capture_output=True, text=True).stdout.split()
        sizes = []
        for window in ids:
            shape = subprocess.run(
                ["xdotool", "getwindowgeometry", "--shell", window],
                env=self._env, capture_output=True, text=True).stdout
            fields = dict(line.split("=", 1) for line in shape.split())
            sizes.append((int(fields["WIDTH"]), int(fields["HEIGHT"])))
        return max(sizes, key=lambda size: size[0] * size[1], default=None)

    def press_key(self, pid, key):
        """Activates the visible window of process `pid` and types `key`
        as the keyboard would; whether a window was found."""
        ids = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
            env=self._env, capture_output=True, text=True).stdout.split()
        if not ids:
            return False
        # Through XTEST, not sent to the window: browsers ignore synthetic
        # key events.
        subprocess.run(["xdotool", "windowactivate", "--sync", ids[-1],
                        "key", "--clearmodifiers", key], env=self._env,
                       capture_output=True, timeout=30)
        return True

    def close(self):
        if self._x:
            self._x.XCloseDisplay(self._connection)
        if self._window_manager:
            self._window_manager.terminate()
            self._window_manager.wait(timeout=10)
            self._window_manager_log.close()
        self._display.close()


# Processes.

def read_text(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def live_processes():
    """pid -> parent pid of every process that has not ended (zombies
    excluded)."""
    parents = {}
    for name in os.listdir("/proc"):
        stat = read_text(f"/proc/{name}/stat") if name.isdigit() else None
        if stat:
            # The command name in parentheses may hold spaces or parentheses.
            state, parent = stat[stat.rindex(b")") + 2:].split()[:2]
            if state != b"Z":
                parents[int(name)] = int(parent)
    return parents


def process_tree(root, token):
    """The live processes among `root`, its descendants and every process
    whose environment carries the launch's `token` (helpers that were
    re-parented away from the tree)."""
    parents = live_processes()
    children = {}
    for pid, parent in parents.items():
        children.setdefault(parent, []).append(pid)
    tree, pending = set(), [root]
    while pending:
        pid = pending.pop()
        if pid in parents and pid not in tree:
            tree.add(pid)
            pending.extend(children.get(pid, []))
    needle = f"{MARKER}={token}".encode()
    for pid in parents:
        environ = read_text(f"/proc/{pid}/environ")
        if environ and needle in environ.split(b"\0"):
            tree.add(pid)
    return tree


def pss_kib(pid):
    """The process's PSS in KiB; 0 for a process that has gone meanwhile."""
    rollup = read_text(f"/proc/{pid}/smaps_rollup") or b""
    for line in rollup.splitlines():
        if line.startswith(b"Pss:"):
            return int(line.split()[1])
    return 0


CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pids):
    """pid -> user + system CPU seconds of each process, all its threads;
    a process that has gone meanwhile is left out."""
    seconds = {}
    for pid in pids:
        stat = read_text(f"/proc/{pid}/stat")
        if stat:
            # Fields 14 and 15 (utime, stime), counted after the command
            # name, which may hold spaces.
            fields = stat[stat.rindex(b")") + 2:].split()
            seconds[pid] = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
    return seconds


def command_line(pid):
    """The process's arguments, or [] once it has gone."""
    return [arg.decode(errors="replace") for arg in
            (read_text(f"/proc/{pid}/cmdline") or b"").split(b"\0") if arg]


def signal_all(pids, signum):
    for pid in pids:
        try:
            os.kill(pid, signum)
        except ProcessLookupError:
            pass


# Browsers.

@dataclasses.dataclass
class Browser:
    name: str
    command: object  # the launch's work folder -> argv
    note: str = ""
    # Added to this browser's launch environment.
    env: dict = dataclasses.field(default_factory=dict)
    launches: list = dataclasses.field(default_factory=list)

    def median(self, field):
        return statistics.median(getattr(l, field) for l in self.launches)

    def range(self, field):
        values = [getattr(l, field) for l in self.launches]
        return min(values), max(values)


def find_minibrowser():
    """MiniBrowser's path from its package's file list, or None."""
    try:
        files = subprocess.run(["dpkg", "-L", MINIBROWSER_PACKAGE],
                               capture_output=True, text=True,
                               check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        return None
    found = [f for f in files if os.path.basename(f) == "MiniBrowser"]
    return found[0] if found and os.access(found[0], os.X_OK) else None


def browsers(tessera, tessera_env_items):
    """The three browsers, or exits with a message naming what to install;
    tessera runs with `tessera_env_items` (NAME=VALUE) added to its
    environment."""
    tessera_env = dict(item.split("=", 1) for item in tessera_env_items)
    missing = [f"{program} (Debian package {package})"
               for program, package in TOOLS if not shutil.which(program)]
    minibrowser = find_minibrowser()
    if not minibrowser:
        missing.append(f"MiniBrowser (Debian package {MINIBROWSER_PACKAGE})")
    if missing:
        print(f"missing: {', '.join(missing)}; scripts/install-bench-deps.sh"
              " installs them", file=sys.stderr)
    if not os.access(tessera, os.X_OK):
        print(f"missing: {tessera}; build it with `cmake --build <build dir>"
              " --target tessera_bench`", file=sys.stderr)
        missing.append(tessera)
    if missing:
        sys.exit(2)
    chromium = shutil.which("chromium")

    chromium_extra, chromium_note = [], ""
    if os.geteuid() == 0:
        # Chromium refuses to start as root with its sandbox on
        # ("Running as root without --no-sandbox is not supported").
        chromium_extra = ["--no-sandbox"]
        chromium_note = ("run as root: --no-sandbox (it refuses to start"
                         " otherwise)")
    return [
        Browser("tessera", lambda work: [tessera],
                "environment " + " ".join(tessera_env_items)
                if tessera_env_items else "", env=tessera_env),
        # Private browsing: an ephemeral session, as tessera's. The window
        # manager's maximising does not hold for its window, so it fills
        # the screen instead.
        Browser("MiniBrowser", lambda work: [minibrowser, "--private",
                                             "--full-screen", PAGE_URL],
                "--private (ephemeral session, as tessera's), --full-screen"
                " (the window manager's maximising does not hold for it)"),
        Browser("chromium", lambda work: [
            chromium, *chromium_extra,
            f"--user-data-dir={os.path.join(work, 'chromium-profile')}",
            # Openbox's maximising alone does not always hold for it.
            "--no-first-run", "--start-maximized", f"--app={PAGE_URL}"],
            chromium_note),
    ]


def launch_env(work, display, token):
    """A fresh home, XDG folders and runtime folder for one launch."""
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "LANG": os.environ.get("LANG", "C.UTF-8"),
        "DISPLAY": display,
        "GDK_BACKEND": "x11",
        "HOME": os.path.join(work, "home"),
        "XDG_CONFIG_HOME": os.path.join(work, "home", ".config"),
        "XDG_CACHE_HOME": os.path.join(work, "home", ".cache"),
        "XDG_DATA_HOME": os.path.join(work, "home", ".local", "share"),
        "XDG_STATE_HOME": os.path.join(work, "home", ".local", "state"),
        "XDG_RUNTIME_DIR": os.path.join(work, "runtime"),
        MARKER: token,
    }
    for key in ("HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                "XDG_STATE_HOME", "XDG_RUNTIME_DIR"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)
    return env


class Launched:
    """One browser started in a work folder of its own (fresh home, XDG and
    runtime folders), its output to `log_path`; close() stops its whole
    tree and removes the folder."""

    def __init__(self, browser, display, log_path, prefix):
        self.work = tempfile.mkdtemp(prefix=f"{prefix}-{browser.name}-")
        self.token = uuid.uuid4().hex
        env = launch_env(self.work, display, self.token)
        env.update(browser.env)
        try:
            with open(log_path, "wb") as log:
                self.started = time.monotonic()
                self.process = subprocess.Popen(
                    browser.command(self.work), env=env, cwd=self.work,
                    stdout=log, stderr=log, start_new_session=True)
        except BaseException:
            shutil.rmtree(self.work, ignore_errors=True)
            raise

    def alive(self):
        return self.process.poll() is None

    def tree(self):
        return process_tree(self.process.pid, self.token)

    def close(self):
        stop(self.process, self.token)
        shutil.rmtree(self.work, ignore_errors=True)


def stop(process, token):
    """SIGTERM to the whole tree, SIGKILL to what is left of it after 10 s;
    returns once all of it has ended."""
    signal_all(process_tree(process.pid, token), signal.SIGTERM)
    deadline = time.monotonic() + 10
    while True:
        process.poll()  # reaps the root once it ends
        left = process_tree(process.pid, token)
        if not left:
            return
        if time.monotonic() > deadline:
            signal_all(left, signal.SIGKILL)
        time.sleep(0.1)


# Report.

def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def print_conditions(all_browsers, loads):
    """The machine, the load average around the run (`loads`, the first
    taken before the first launch) and each browser's note."""
    print(f"machine: {machine()}")
    peak = max(float(l.split()[0]) for l in loads)
    print(f"load average (1, 5, 15 min): {loads[0]} before the first launch,"
          f" {loads[-1]} at end, 1-min peak {peak:.2f}")
    # The launches raise the load themselves; what counts is the machine
    # before them.
    if float(loads[0].split()[0]) > 0.5:
        print("NOT A QUIET MACHINE: the load average was above 0.5 before the"
              " first launch; these figures are not comparable")
    for browser in all_browsers:
        if browser.note:
            print(f"{browser.name}: {browser.note}")


def machine():
    with open("/proc/cpuinfo") as f:
        cpu = next((line.split(":", 1)[1].strip() for line in f
                    if line.startswith("model name")), platform.machine())
    memory = os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE") >> 30
    return (f"{cpu}, {os.cpu_count()} cores, {memory} GiB,"
            f" {platform.platform()}")
