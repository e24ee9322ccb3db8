"""One launch of running_browsers.py: a browser started on one page of
running_pages/, measured, and stopped. Every figure comes back in a dict
(see run_once); a launch that fails comes back with an "error" instead.
"""

import os
import signal
import threading
import time

from browser_bench import (REPO, Launched, command_line, cpu_seconds,
                           pss_kib)

PAGE_DIR = os.path.join(REPO, "bench", "running_pages")
# Page -> the file the origin serves at "/" for it.
INDEX = {"scroll": "scroll.html", "animation": "animation.html",
         "canvas": "canvas.html", "both": "both.html",
         "caret-idle": "caret-idle.html", "static-idle": "static-idle.html",
         "soak": "soak-a.html"}
PAGES = tuple(INDEX)
FRAME_PAGES = ("scroll", "animation", "canvas", "both")
IDLE_PAGES = ("caret-idle", "static-idle")
# The pages' reports, answered 204.
BEACONS = ("loaded", "window-start", "window-end")
TITLE = "Running bench"  # how every page's title starts

# The idle window: from 2 s after the load beacon, for 10 s.
IDLE_DELAY_S = 2.0
IDLE_WINDOW_S = 10.0
SOAK_NAVIGATIONS = 500
# Where the soak's chain stops for the web process to be killed.
SOAK_KILLS = (125, 250, 375)
# Chromium and MiniBrowser show a crashed page until they are told to
# reload: F5 this long after the kill, and again this often until the page
# is back.
RELOAD_KEY_DELAY_S = 1.0
RELOAD_KEY_REPEAT_S = 10.0
# The shell reloads a page whose process died by itself.
RELOADS_ITSELF = ("tessera",)


class Failure(RuntimeError):
    pass


class Session:
    """The browser on one page; hears the page's requests as they arrive
    (the origin's hook)."""

    def __init__(self, browser, page, origin, desktop, args, label):
        self.browser = browser
        self.origin = origin
        self.desktop = desktop
        self.args = args
        self.log = os.path.join(args.out, f"{label}.log")
        self._lock = threading.Lock()
        self.samples = {}  # window-start/-end -> (arrival, pid -> CPU s)
        # Soak hold -> (the load of the page not to let go on, or None;
        # the next hold).
        self._releases = {}
        self.run = None
        origin.expect(label, index=INDEX[page], hook=self.on_request)
        self.run = Launched(browser, desktop.name, self.log, "running")

    def on_request(self, request):
        if request.path in ("/window-start", "/window-end"):
            # Read here, before the origin announces the arrival, so that
            # the sample is as close as can be to the moment the page
            # marked.
            if self.run:
                sample = (request.arrived_at, cpu_seconds(self.run.tree()))
                with self._lock:
                    self.samples.setdefault(request.path, sample)
            return None
        if request.path == "/hold":
            with self._lock:
                release = self._releases.get(int(request.query.get("n", -1)))
            if release and request.query.get("load") != release[0]:
                return f"go {release[1]}".encode()
            return b"wait"
        return None

    def release(self, hold, next_hold, except_load=None):
        with self._lock:
            self._releases[hold] = (except_load, next_hold)

    def wait(self, predicate, what):
        """The first true predicate(requests), or a Failure naming `what`
        did not come."""
        value = self.origin.wait(predicate, self.args.timeout, self.run.alive)
        if value is None:
            state = ("ended with exit status"
                     f" {self.run.process.returncode}"
                     if not self.run.alive() else "still running")
            raise Failure(f"no {what} within {self.args.timeout:g} s"
                          f" ({state}); see {self.log}")
        return value

    def loaded(self):
        """The load beacon, once it has arrived."""
        return self.wait(lambda requests: next(
            (r for r in requests if r.path == "/loaded"), None),
            "load beacon")

    def tree_pss_mib(self):
        tree = self.run.tree()
        return (sum(pss_kib(pid) for pid in tree) / 1024,
                pss_kib(self.run.process.pid) / 1024, len(tree))


def cpu_between(before, after):
    """CPU seconds the tree spent between two samples: what each process
    of the later sample added (all of it for one started in between)."""
    return sum(seconds - before.get(pid, 0.0)
               for pid, seconds in after.items())


def measure_frames(session):
    session.loaded()
    end = session.wait(lambda requests: next(
        (r for r in requests if r.path == "/window-end"), None),
        "end of the frame window")
    (start_at, start_cpu), (end_at, end_cpu) = (
        session.samples["/window-start"], session.samples["/window-end"])
    return {"fps": float(end.query["fps"]),
            "long_frames": int(end.query["long"]),
            "frames": int(end.query["frames"]),
            "page_window_ms": float(end.query["ms"]),
            "longest_frame_ms": float(end.query["longest"]),
            "cpu_s": cpu_between(start_cpu, end_cpu),
            "window_s": end_at - start_at,
            "processes": len(end_cpu)}


def measure_idle(session):
    loaded = session.loaded()
    time.sleep(max(0.0, loaded.arrived_at + IDLE_DELAY_S - time.monotonic()))
    start_at, start_cpu = time.monotonic(), cpu_seconds(session.run.tree())
    time.sleep(IDLE_WINDOW_S)
    end_at, end_cpu = time.monotonic(), cpu_seconds(session.run.tree())
    if not session.run.alive():
        raise Failure(f"{session.browser.name} ended in the idle window")
    window = end_at - start_at
    return {"cpu_percent": cpu_between(start_cpu, end_cpu) / window * 100,
            "window_s": window,
            "caret": loaded.query.get("caret") == "1",
            "processes": len(end_cpu)}


def first_hold(hold, except_load=None):
    """A predicate: the first request of the page at `hold` of the chain,
    from a load other than `except_load`."""
    def found(requests):
        return next((r for r in requests if r.path == "/hold"
                     and r.query.get("n") == str(hold)
                     and r.query.get("load") != except_load), None)
    return found


def page_process(session):
    """The process that runs the page: of WebKit's web processes or
    Chromium's renderers, the one that has worked most. Chromium keeps a
    spare renderer beside the page's; the page's has run the soak."""
    candidates = []
    for pid in session.run.tree():
        args = command_line(pid)
        if not args:
            continue
        # Chromium's zygote children rewrite their command line as one
        # string.
        words = " ".join(args).split()
        if os.path.basename(args[0]) == "WebKitWebProcess" or (
                "--type=renderer" in words
                and "--extension-process" not in words):
            candidates.append(pid)
    cpu = cpu_seconds(candidates)
    return max(cpu, key=cpu.get, default=None)


def recover(session, hold, killed_load):
    """Kills the page's process at `hold`; seconds until the page is back
    (its hold asked from a new load), and the F5s it took."""
    victim = page_process(session)
    if victim is None:
        raise Failure(f"no web process found in {session.browser.name}'s"
                      " tree")
    victim_cpu = cpu_seconds([victim]).get(victim)
    killed_at = time.monotonic()
    os.kill(victim, signal.SIGKILL)
    presses = 0
    back = None
    if session.browser.name in RELOADS_ITSELF:
        back = session.wait(first_hold(hold, killed_load),
                            f"reload after the kill at {hold}")
    else:
        time.sleep(RELOAD_KEY_DELAY_S)
        deadline = time.monotonic() + session.args.timeout
        while back is None and time.monotonic() < deadline:
            if session.desktop.press_key(session.run.process.pid, "F5"):
                presses += 1
            back = session.origin.wait(first_hold(hold, killed_load),
                                       RELOAD_KEY_REPEAT_S,
                                       session.run.alive)
        if back is None:
            raise Failure(f"{session.browser.name} did not reload after the"
                          f" kill at {hold} ({presses} F5)")
    return {"at": hold, "killed_pid": victim, "killed_cpu_s": victim_cpu,
            "f5": presses, "seconds": back.arrived_at - killed_at}


def measure_soak(session):
    args = session.args
    holds = (0, *SOAK_KILLS, SOAK_NAVIGATIONS)
    session.wait(first_hold(0), "first load of the soak page")
    time.sleep(args.settle)
    tree_first, ui_first, processes_first = session.tree_pss_mib()
    soak_started = time.monotonic()
    session.release(0, holds[1])
    recoveries = []
    for hold, next_hold in zip(holds[1:-1], holds[2:]):
        arrived = wait_for_hold(session, hold)
        load = arrived.query.get("load")
        # Released before the kill: the reloaded page asks at once.
        session.release(hold, next_hold, except_load=load)
        recoveries.append(recover(session, hold, load))
    wait_for_hold(session, holds[-1])
    soak_s = time.monotonic() - soak_started
    time.sleep(args.settle)
    tree_after, ui_after, processes_after = session.tree_pss_mib()
    documents = sum(r.path in ("/soak-a.html", "/soak-b.html")
                    for r in session.origin.requests())
    return {"tree_pss_first_mib": tree_first,
            "tree_pss_after_mib": tree_after,
            "tree_pss_ratio": tree_after / tree_first,
            "ui_pss_first_mib": ui_first, "ui_pss_after_mib": ui_after,
            "ui_pss_ratio": ui_after / ui_first,
            "processes_first": processes_first,
            "processes_after": processes_after,
            "documents": documents, "soak_s": soak_s,
            "recoveries": recoveries}


def wait_for_hold(session, hold):
    """The page's first ask at `hold`; waits as long as the chain moves."""
    while True:
        seen = len(session.origin.requests())
        try:
            return session.wait(first_hold(hold), f"hold {hold} of the soak")
        except Failure:
            if (len(session.origin.requests()) == seen
                    or not session.run.alive()):
                raise


MEASURES = {**{page: measure_frames for page in FRAME_PAGES},
            **{page: measure_idle for page in IDLE_PAGES},
            "soak": measure_soak}


def run_once(browser, page, origin, desktop, args, label):
    """One launch on `page`: its figures, or {"error": why}."""
    figures = {"browser": browser.name, "page": page, "label": label}
    session = None
    try:
        session = Session(browser, page, origin, desktop, args, label)
        figures.update(MEASURES[page](session))
        figures["window"] = desktop.window_size(TITLE)
    except (Failure, OSError, KeyError, ValueError) as error:
        # A page's report without its figures (KeyError, ValueError) fails
        # this launch only.
        figures["error"] = str(error)
        shot = os.path.join(args.out, f"{label}.png")
        desktop.screenshot(shot)
        figures["screenshot"] = shot
    finally:
        if session and session.run:
            session.run.close()
    return figures
