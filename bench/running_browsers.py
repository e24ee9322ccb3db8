#!/usr/bin/env python3
"""Running performance of tessera next to WebKitGTK's MiniBrowser and
Chromium, on the pages of running_pages/.

Each round launches the three browsers once per page, in an order that
rotates from round to round, each launch with a fresh home, XDG and runtime
folders, under one Xvfb (1280x1024) whose window manager maximises every
window. The script's origin (127.0.0.1:47814, tessera_bench's start address)
serves the launch's page at "/":

  scroll       2000 rows of text, scrolled 7 px every animation frame;
  animation    80 cards animated by CSS (transform, opacity);
  canvas       300 shapes drawn on a 2D canvas every frame;
  both         the canvas and the cards at once;
  caret-idle   an idle page with a focused text field (blinking caret);
  static-idle  an idle static page;
  soak         500 navigations between two pages that replace each other,
               with three web-process recoveries on the way.

For the first four the page counts its animation frames for 5 s from 1 s
after `load` (fps, frames longer than 50 ms) and marks the window's ends
with requests; at their arrival the script reads the CPU time (user +
system) of every process of the browser's tree. For the idle pages: the
tree's CPU as % of one core over 10 s, from 2 s after `load`. For the soak:
the PSS of the whole tree and of the UI process after the first load and
after the soak. The script kills the page's web (renderer) process at three
holds of the chain; tessera reloads by itself, Chromium and MiniBrowser get
F5 typed into their window.

Figures are only comparable from a quiet machine: the report says so when
the load average was above 0.5 before the first launch.

Exit status: 0 when the targets hold (tessera's fps >= 0.9x Chromium's for
scroll and >= 0.8x for animation and canvas, each with CPU seconds <= 1.2x
Chromium's; idle CPU <= 2x Chromium's with the caret, <= 1x without; after
the soak tree PSS <= 1.10x and UI PSS <= 1.05x what they were after the
first load), 1 when one does not, 2 when something is missing or a launch
failed.

  scripts/install-bench-deps.sh
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \\
        -DTESSERA_TESTS=OFF -DTESSERA_STARTUP_TRACE=ON
  cmake --build build/bench --target tessera_bench
  bench/running_browsers.py [--rounds 3] [--pages scroll,soak,...]
        [--tessera PATH] [--tessera-env NAME=VALUE ...] [--out FOLDER]
"""

import argparse
import contextlib
import datetime
import json
import os
import sys

from browser_bench import (REPO, Desktop, Origin, browsers, load_average,
                           machine)
import running_measure
import running_report


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--pages", default=",".join(running_measure.PAGES),
                        help="comma-separated subset of: "
                        + ", ".join(running_measure.PAGES))
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds between a soak hold and its PSS"
                        " sample")
    parser.add_argument("--timeout", type=float, default=90.0,
                        help="seconds a launch may take to load its page, and"
                        " the soak to make progress")
    parser.add_argument("--tessera", default=os.path.join(
        REPO, "build", "bench", "bench", "tessera_bench"))
    parser.add_argument("--tessera-env", action="append", default=[],
                        metavar="NAME=VALUE",
                        help="set in tessera's environment, e.g."
                        " GSK_RENDERER=ngl; repeatable")
    parser.add_argument("--out", default=os.path.join(REPO, "build",
                                                      "running-browsers"),
                        help="figures (running.json), request log, Xvfb's"
                        " and the browsers' output")
    args = parser.parse_args()
    args.pages = [p for p in args.pages.split(",") if p]
    unknown = set(args.pages) - set(running_measure.PAGES)
    if unknown or not args.pages:
        parser.error(f"unknown pages: {', '.join(sorted(unknown))}"
                     if unknown else "no pages")
    if any("=" not in item for item in args.tessera_env):
        parser.error("--tessera-env takes NAME=VALUE")
    return args


def main():
    args = parse_args()
    all_browsers = browsers(os.path.abspath(args.tessera), args.tessera_env)
    os.makedirs(args.out, exist_ok=True)
    started = datetime.datetime.now()
    # The launches raise the load themselves; what counts is the machine
    # before them.
    loads = [load_average()]
    print(f"load average before the first launch: {loads[0]}", flush=True)
    launches = []
    with contextlib.ExitStack() as cleanup:
        try:
            desktop = Desktop(args.out)
        except RuntimeError as error:
            print(error, file=sys.stderr)
            return 2
        cleanup.callback(desktop.close)
        origin = Origin(os.path.join(args.out, "requests.log"),
                        running_measure.PAGE_DIR, running_measure.BEACONS)
        cleanup.callback(origin.close)
        for index in range(args.rounds):
            # Each browser takes each place in the order in turn.
            shift = index % len(all_browsers)
            order = all_browsers[shift:] + all_browsers[:shift]
            for page in args.pages:
                for browser in order:
                    launch = running_measure.run_once(
                        browser, page, origin, desktop, args,
                        f"round{index + 1}-{page}-{browser.name}")
                    launch["round"] = index + 1
                    launches.append(launch)
                    print(f"round {index + 1} {page:<11} {browser.name:<11}"
                          f" {running_report.summary(launch)}", flush=True)
            loads.append(load_average())
            print(f"round {index + 1} done; load {loads[-1]}", flush=True)

    figures = {
        "date": started.isoformat(timespec="seconds"),
        "machine": machine(),
        "load_averages": loads,
        "rounds": args.rounds,
        "pages": args.pages,
        "browsers": {b.name: {"command": b.command("WORK"), "env": b.env,
                              "note": b.note} for b in all_browsers},
        "launches": launches,
    }
    path = os.path.join(args.out, "running.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(figures, f, indent=1)
    held = running_report.report(all_browsers, args, loads, started,
                                 launches)
    print(f"raw figures: {path}")
    if any("error" in launch for launch in launches):
        return 2
    return 0 if held else 1


if __name__ == "__main__":
    sys.exit(main())
