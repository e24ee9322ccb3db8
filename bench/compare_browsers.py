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
import dataclasses
import datetime
import os
import statistics
import sys
import time

from browser_bench import (REPO, Desktop, Launched, Origin, browsers,
                           e2e_harness, load_average, print_conditions,
                           pss_kib)

# A small exam page: text, a stylesheet, an image and a script whose load
# handler reports back with a request for /loaded.
PAGE_DIR = os.path.join(REPO, "bench", "compare_page")
PAGE_TITLE = "Mathematics, paper 1"
# The page's header colour (exam.css), and a screen point inside the header
# in every browser's window.
HEADER_COLOUR = (0x24, 0x40, 0x6B)
HEADER_POINT = (1200, 100)


# Launches.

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


def run_once(browser, origin, desktop, args, label):
    """One launch, measured."""
    origin.expect(label)
    browser_run = Launched(browser, desktop.name,
                           os.path.join(args.out, f"{label}.log"), "compare")
    process, started = browser_run.process, browser_run.started
    try:
        arrivals = origin.wait_for(["/", "/loaded", "/painted"], args.timeout,
                                   browser_run.alive)
        if arrivals is None:
            raise RuntimeError(
                f"{browser.name} sent no /loaded and /painted within"
                f" {args.timeout} s (exit status {process.poll()}); see"
                f" {args.out}/{label}.log")
        # WebKit may show the page a second or more after its load event;
        # memory is compared once every browser shows it.
        if not e2e_harness.wait_until(
                lambda: desktop.shows_colour(HEADER_POINT, HEADER_COLOUR),
                args.timeout, interval=0.02):
            shot = os.path.join(args.out, f"{label}.png")
            desktop.screenshot(shot)
            raise RuntimeError(f"{browser.name} loaded the page but did not"
                               f" show it within {args.timeout} s; the"
                               f" screen then: {shot}")
        shown = time.monotonic()
        time.sleep(args.settle)
        tree = browser_run.tree()
        pss_mib = sum(pss_kib(pid) for pid in tree) / 1024
        document, loaded, painted = arrivals
        window = desktop.window_size(PAGE_TITLE)
    finally:
        browser_run.close()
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


# Report.

def window_sizes(browser):
    return "/".join(sorted({"x".join(map(str, l.window)) if l.window else "?"
                            for l in browser.launches}))


def report(all_browsers, args, loads, started):
    """Prints the table; whether the targets hold."""
    tessera, minibrowser, chromium = all_browsers
    print()
    print(f"date: {started:%Y-%m-%d %H:%M}; {args.rounds} rounds after"
          f" {args.warmup} warm-up round(s); PSS {args.settle} s after the"
          " page showed")
    print_conditions(all_browsers, loads)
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

    all_browsers = browsers(os.path.abspath(args.tessera), args.tessera_env)
    os.makedirs(args.out, exist_ok=True)
    started = datetime.datetime.now()
    loads = [load_average()]
    try:
        with contextlib.ExitStack() as cleanup:
            desktop = Desktop(args.out)
            cleanup.callback(desktop.close)
            origin = Origin(os.path.join(args.out, "requests.log"), PAGE_DIR,
                            beacons=("loaded", "painted"))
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
