#!/usr/bin/env python3
"""Launch time and memory of tessera next to WebKitGTK's MiniBrowser and
Chromium, on one local page (compare_page/).

Each round launches the three browsers one after the other, in an order that
rotates from round to round, each with a fresh home, XDG and runtime folders,
under one Xvfb whose window manager maximises every window. For every launch
it measures:

  launch    process start to the arrival of the request that the page's
            `load` handler sends to the local server: the same "first load
            finished" for all three, seen from outside;
  paint     process start to the arrival of the request the page sends two
            animation frames after its `load` event: the page has been
            painted;
  start-up  process start to the arrival of the page's own request;
  shown     process start to the page's header on the screen, looked for
            from the load beacon on;
  PSS       proportional set size of the browser's whole process tree
            (helper processes included), `--settle` seconds after the page
            showed.

Then the whole tree gets SIGTERM; nothing is measured after. The table gives
medians per browser and the ratios of tessera to each peer. A tessera built
with -DTESSERA_STARTUP_TRACE=ON also reports its start-up stages (medians,
from process start).

Figures are only comparable from a quiet machine: the report says so when
the load average was above 0.5 before the first launch.

Exit status: 0 when the targets hold (launch <= 0.9x Chromium and <= 0.8x
MiniBrowser, paint <= 0.9x Chromium, PSS <= 0.6x each peer), 1 when one
does not, 2 when something is missing or a launch failed.

  scripts/install-bench-deps.sh
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSERA_TESTS=OFF -DTESSERA_STARTUP_TRACE=ON
  cmake --build build/bench --target tessera_bench
  bench/compare_browsers.py [--rounds 7] [--tessera PATH] [--out FOLDER]
"""

import argparse
import contextlib
import ctypes
import dataclasses
import datetime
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
import uuid

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import e2e_harness  # noqa: E402  (Xvfb on a display of its own choosing)

# tessera_bench is built with this origin as its start address.
PORT = 47814
PAGE_URL = f"http://127.0.0.1:{PORT}/"
# A small exam page: text, a stylesheet, an image and a script whose load
# handler reports back with a request for /loaded.
PAGE_DIR = os.path.join(REPO, "bench", "compare_page")
PAGE_TITLE = "Mathematics, paper 1"
CONTENT_TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css",
                 ".js": "text/javascript", ".png": "image/png"}
# The page's header colour (exam.css), and a screen point inside the header
# in every browser's window.
HEADER_COLOUR = (0x24, 0x40, 0x6B)
HEADER_POINT = (1200, 100)
MINIBROWSER_PACKAGE = "libwebkitgtk-6.0-4"
# The programs run besides tessera and MiniBrowser, with their packages.
TOOLS = (("chromium", "chromium"), ("Xvfb", "xvfb"), ("openbox", "openbox"),
         ("xdotool", "xdotool"), ("xprop", "x11-utils"))
# Set in every launch's environment, so that helper processes a browser
# detaches from its own tree are still counted as its own.
MARKER = "TESSERA_BENCH_LAUNCH"


class Origin:
    """Serves PAGE_DIR on 127.0.0.1:PORT and logs every request with its
    arrival time; the arrival of /loaded is what a launch waits for."""

    def __init__(self, log_path):
        self._log = open(log_path, "w", encoding="utf-8")
        self._lock = threading.Condition()
        self._label = ""
        self._first_arrivals = {}  # path -> monotonic time, this launch's
        files = {}
        for name in os.listdir(PAGE_DIR):
            with open(os.path.join(PAGE_DIR, name), "rb") as f:
                files[name] = f.read()
        origin = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _answer(self):
                origin.record(time.monotonic(), self.command, self.path,
                              self.headers.get("User-Agent", ""))
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    self.rfile.read(length)
                name = self.path.split("?")[0].lstrip("/") or "index.html"
                if name in files:
                    body = files[name]
                    self.send_response(200)
                    self.send_header("Content-Type", CONTENT_TYPES[
                        os.path.splitext(name)[1]])
                else:
                    body = b""
                    self.send_response(204 if name in ("loaded", "painted")
                                       else 404)
                self.send_header("Cache-Control", "no-store")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            do_GET = _answer
            do_POST = _answer

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT),
                                                       Handler)
        self._server.daemon_threads = True
        threading.Thread(target=self._server.serve_forever,
                         daemon=True).start()

    def record(self, arrived_at, method, path, user_agent):
        with self._lock:
            self._log.write(f"{arrived_at:.4f}\t{self._label}\t{method}"
                            f"\t{path}\t{user_agent}\n")
            self._first_arrivals.setdefault(path, arrived_at)
            self._lock.notify_all()

    def expect(self, label):
        """Starts a new launch: requests are logged under `label` and count
        as this launch's."""
        with self._lock:
            self._log.flush()
            self._label = label
            self._first_arrivals = {}

    def wait_for(self, paths, timeout, alive):
        """The arrival times of this launch's first request for each of
        `paths`, or None after `timeout` or once alive() is false."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while not all(p in self._first_arrivals for p in paths):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not alive():
                    return None
                self._lock.wait(min(remaining, 0.1))
            return [self._first_arrivals[p] for p in paths]

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._log.close()


# Openbox maximises every window, so that the three browsers draw the same
# area: tessera maximises itself, the peers would open at sizes of their own.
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

    def shows_page(self):
        """Whether the page's header is on the screen. Every browser's page
        area covers this point: below the title bars, inside the header."""
        x = self._x
        image = x.XGetImage(self._connection,
                            x.XDefaultRootWindow(self._connection),
                            *HEADER_POINT, 1, 1, ctypes.c_ulong(-1).value,
                            2)  # ZPixmap
        pixel = x.XGetPixel(image, 0, 0)
        x.XDestroyImage(image)
        shown = (pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF)
        return all(abs(a - b) <= 8 for a, b in zip(shown, HEADER_COLOUR))

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self._env,
                       capture_output=True)

    def window_size(self):
        """The size of the largest visible window showing the page."""
        ids = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", PAGE_TITLE],
            env=self._env, capture_output=True, text=True).stdout.split()
        sizes = []
        for window in ids:
            shape = subprocess.run(
                ["xdotool", "getwindowgeometry", "--shell", window],
                env=self._env, capture_output=True, text=True).stdout
            fields = dict(line.split("=", 1) for line in shape.split())
            sizes.append((int(fields["WIDTH"]), int(fields["HEIGHT"])))
        return max(sizes, key=lambda size: size[0] * size[1], default=None)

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


def signal_all(pids, signum):
    for pid in pids:
        try:
            os.kill(pid, signum)
        except ProcessLookupError:
            pass


# Browsers.

@dataclasses.dataclass
class Launch:
    launch_ms: float  # process start to the load beacon
    paint_ms: float  # process start to the paint beacon
    document_ms: float  # process start to the page's own request
    shown_ms: float  # process start to the page on screen, looked for from
    #                  the load beacon on
    pss_mib: float
    processes: int
    window: tuple  # (width, height) of the page's window, after the PSS
    stages: dict  # start-up stage -> ms from process start (traced builds)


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


def browsers(tessera, tessera_env):
    """The three browsers, or exits with a message naming what to install."""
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
        Browser("tessera", lambda work: [tessera], env=tessera_env),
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


def run_once(browser, origin, desktop, args, label):
    """One launch, measured."""
    work = tempfile.mkdtemp(prefix=f"compare-{browser.name}-")
    token = uuid.uuid4().hex
    env = launch_env(work, desktop.name, token)
    env.update(browser.env)
    origin.expect(label)
    with open(os.path.join(args.out, f"{label}.log"), "wb") as log:
        started = time.monotonic()
        process = subprocess.Popen(browser.command(work), env=env, cwd=work,
                                   stdout=log, stderr=log,
                                   start_new_session=True)
    try:
        arrivals = origin.wait_for(["/", "/loaded", "/painted"], args.timeout,
                                   lambda: process.poll() is None)
        if arrivals is None:
            raise RuntimeError(
                f"{browser.name} sent no /loaded and /painted within"
                f" {args.timeout} s (exit status {process.poll()}); see"
                f" {args.out}/{label}.log")
        # WebKit may show the page a second or more after its load event;
        # memory is compared once every browser shows it.
        if not e2e_harness.wait_until(desktop.shows_page, args.timeout,
                                      interval=0.02):
            shot = os.path.join(args.out, f"{label}.png")
            desktop.screenshot(shot)
            raise RuntimeError(f"{browser.name} loaded the page but did not"
                               f" show it within {args.timeout} s; the"
                               f" screen then: {shot}")
        shown = time.monotonic()
        time.sleep(args.settle)
        tree = process_tree(process.pid, token)
        pss_mib = sum(pss_kib(pid) for pid in tree) / 1024
        document, loaded, painted = arrivals
        window = desktop.window_size()
    finally:
        stop(process, token)
        shutil.rmtree(work, ignore_errors=True)
    return Launch(launch_ms=(loaded - started) * 1000,
                  paint_ms=(painted - started) * 1000,
                  document_ms=(document - started) * 1000,
                  shown_ms=(shown - started) * 1000,
                  pss_mib=pss_mib, processes=len(tree), window=window,
                  stages=startup_stages(
                      os.path.join(args.out, f"{label}.log"), started))


def startup_stages(log_path, started):
    """The "[startup] <ns> <stage>" marks of a traced build, as ms from
    `started` (the same monotonic clock)."""
    stages = {}
    with open(log_path, "rb") as log:
        for line in log.read().decode(errors="replace").splitlines():
            if line.startswith("[startup] "):
                _, ns, stage = line.split(" ", 2)
                stages.setdefault(stage, int(ns) / 1e6 - started * 1000)
    return stages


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


def machine():
    with open("/proc/cpuinfo") as f:
        cpu = next((line.split(":", 1)[1].strip() for line in f
                    if line.startswith("model name")), platform.machine())
    memory = os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE") >> 30
    return (f"{cpu}, {os.cpu_count()} cores, {memory} GiB,"
            f" {platform.platform()}")


def window_sizes(browser):
    return "/".join(sorted({"x".join(map(str, l.window)) if l.window else "?"
                            for l in browser.launches}))


def report(all_browsers, args, loads, started):
    """Prints the table; whether the targets hold."""
    tessera, minibrowser, chromium = all_browsers
    print()
    print(f"machine: {machine()}")
    print(f"date: {started:%Y-%m-%d %H:%M}; {args.rounds} rounds after"
          f" {args.warmup} warm-up round(s); PSS {args.settle} s after the"
          " page showed")
    peak = max(float(l.split()[0]) for l in loads)
    print(f"load average (1, 5, 15 min): {loads[0]} at start, {loads[-1]} at"
          f" end, 1-min peak {peak:.2f}")
    # The launches themselves raise the load; what counts is the machine
    # before them.
    if float(loads[0].split()[0]) > 0.5:
        print("NOT A QUIET MACHINE: the load average was above 0.5 before the"
              " first launch; these figures are not comparable")
    for browser in all_browsers:
        if browser.note:
            print(f"{browser.name}: {browser.note}")
    print()
    columns = (("launch_ms", "launch ms", "{:.0f}"),
               ("paint_ms", "paint ms", "{:.0f}"),
               ("document_ms", "start-up ms", "{:.0f}"),
               ("shown_ms", "shown ms", "{:.0f}"),
               ("pss_mib", "PSS MiB", "{:.1f}"))
    print(f"{'median (min-max)':<18}" +
          "".join(f"{title:>22}" for _, title, _ in columns) +
          f"{'processes':>11}  window")
    for b in all_browsers:
        cells = []
        for field, _, form in columns:
            low, high = b.range(field)
            cells.append(f"{form.format(b.median(field))} ({form.format(low)}-"
                         f"{form.format(high)})")
        print(f"{b.name:<18}" + "".join(f"{cell:>22}" for cell in cells) +
              f"{b.median('processes'):>11.0f}  {window_sizes(b)}")
    print("launch: process start to the load beacon; paint: to the beacon two"
          " frames after load;\nstart-up: to the page's own request; shown: to"
          " the page on screen (looked for from the beacon on)")
    print()
    report_stages(tessera)

    def ratio(field, peer):
        return tessera.median(field) / peer.median(field)

    held = True
    for name, value, target in (
        ("launch tessera/chromium", ratio("launch_ms", chromium), 0.9),
        ("launch tessera/MiniBrowser", ratio("launch_ms", minibrowser), 0.8),
        ("paint tessera/chromium", ratio("paint_ms", chromium), 0.9),
        ("paint tessera/MiniBrowser", ratio("paint_ms", minibrowser), None),
        ("PSS tessera/chromium", ratio("pss_mib", chromium), 0.6),
        ("PSS tessera/MiniBrowser", ratio("pss_mib", minibrowser), 0.6),
    ):
        if target is None:
            print(f"{name:<28} {value:.2f} (no target)")
            continue
        holds = value <= target
        held = held and holds
        print(f"{name:<28} {value:.2f} target <= {target:.2f}:"
              f" {'holds' if holds else 'MISSED'}")
    print(f"targets: {'all hold' if held else 'not all hold'}")
    return held


def report_stages(tessera):
    """The start-up stages of a traced tessera, in the order reached."""
    stages = {}
    for launch in tessera.launches:
        for stage, ms in launch.stages.items():
            stages.setdefault(stage, []).append(ms)
    if not stages:
        return
    print("tessera's start-up stages, ms from process start (median):")
    for stage, values in sorted(stages.items(),
                                key=lambda item: statistics.median(item[1])):
        print(f"  {statistics.median(values):7.0f}  {stage}")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--warmup", type=int, default=1,
                        help="untimed rounds first (disk caches)")
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds between the page showing and the PSS"
                        " sample")
    parser.add_argument("--timeout", type=float, default=90.0,
                        help="seconds a launch may take to load the page")
    parser.add_argument("--tessera", default=os.path.join(
        REPO, "build", "bench", "bench", "tessera_bench"))
    parser.add_argument("--tessera-env", action="append", default=[],
                        metavar="NAME=VALUE",
                        help="set in tessera's environment, e.g. to measure"
                        " the GL path on a machine where it draws in"
                        " software")
    parser.add_argument("--out", default=os.path.join(REPO, "build",
                                                      "compare-browsers"),
                        help="request log, Xvfb's and the browsers' output")
    args = parser.parse_args()

    tessera_env = dict(item.split("=", 1) for item in args.tessera_env)
    all_browsers = browsers(os.path.abspath(args.tessera), tessera_env)
    if tessera_env:
        all_browsers[0].note = "environment " + " ".join(args.tessera_env)
    os.makedirs(args.out, exist_ok=True)
    started = datetime.datetime.now()
    loads = [load_average()]
    try:
        with contextlib.ExitStack() as cleanup:
            desktop = Desktop(args.out)
            cleanup.callback(desktop.close)
            origin = Origin(os.path.join(args.out, "requests.log"))
            cleanup.callback(origin.close)
            for index in range(args.warmup + args.rounds):
                timed = index >= args.warmup
                name = (f"round {index - args.warmup + 1}" if timed
                        else f"warm-up {index + 1}")
                # Each browser takes each place in the order in turn.
                shift = index % len(all_browsers)
                measured = []
                for browser in all_browsers[shift:] + all_browsers[:shift]:
                    label = f"{name.replace(' ', '')}-{browser.name}"
                    launch = run_once(browser, origin, desktop, args, label)
                    if timed:
                        browser.launches.append(launch)
                    measured.append(f"{browser.name} {launch.launch_ms:.0f}/"
                                    f"{launch.paint_ms:.0f} ms"
                                    f" {launch.pss_mib:.1f} MiB")
                loads.append(load_average())
                print(f"{name}: {', '.join(measured)}; load {loads[-1]}",
                      flush=True)
    except RuntimeError as error:
        print(error, file=sys.stderr)
        return 2
    return 0 if report(all_browsers, args, loads, started) else 1


if __name__ == "__main__":
    sys.exit(main())
