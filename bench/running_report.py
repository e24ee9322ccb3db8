"""The report of running_browsers.py: medians per browser and page, the
ratios of tessera to each peer, and whether the targets hold."""

import statistics

from browser_bench import print_conditions

# Page -> (figure, title, format) rows of the table.
ROWS = {
    **{page: (("fps", "fps", "{:.1f}"),
              ("long_frames", "frames > 50 ms", "{:.0f}"),
              ("cpu_s", "CPU s in 5 s", "{:.2f}"))
       for page in ("scroll", "animation", "canvas", "both")},
    **{page: (("cpu_percent", "CPU % of a core", "{:.1f}"),)
       for page in ("caret-idle", "static-idle")},
    "soak": (("tree_pss_first_mib", "tree PSS MiB, first", "{:.1f}"),
             ("tree_pss_after_mib", "tree PSS MiB, after", "{:.1f}"),
             ("tree_pss_ratio", "tree PSS after/first", "{:.3f}"),
             ("ui_pss_first_mib", "UI PSS MiB, first", "{:.1f}"),
             ("ui_pss_after_mib", "UI PSS MiB, after", "{:.1f}"),
             ("ui_pss_ratio", "UI PSS after/first", "{:.3f}"),
             ("documents", "documents loaded", "{:.0f}"),
             ("soak_s", "soak s", "{:.0f}"),
             ("recovery_s", "recovery s", "{:.2f}")),
}
# (page, figure, at least / at most, factor, whose): tessera's median
# against factor x Chromium's, or against the factor itself ("own").
TARGETS = (
    ("scroll", "fps", ">=", 0.9, "chromium"),
    ("scroll", "cpu_s", "<=", 1.2, "chromium"),
    ("animation", "fps", ">=", 0.8, "chromium"),
    ("animation", "cpu_s", "<=", 1.2, "chromium"),
    ("canvas", "fps", ">=", 0.8, "chromium"),
    ("canvas", "cpu_s", "<=", 1.2, "chromium"),
    ("caret-idle", "cpu_percent", "<=", 2.0, "chromium"),
    ("static-idle", "cpu_percent", "<=", 1.0, "chromium"),
    ("soak", "tree_pss_ratio", "<=", 1.10, "own"),
    ("soak", "ui_pss_ratio", "<=", 1.05, "own"),
)
PEERS = ("chromium", "MiniBrowser")
LEGEND = (
    "fps, frames > 50 ms, CPU s: over the 5 s from 1 s after load; idle CPU:"
    " over the 10 s from 2 s after load",
    "CPU: user + system time of the browser's whole process tree",
    "soak: PSS after the first load and after the soak; documents: the soak"
    " pages loaded after the first",
    "  (navigations and reloads); soak s: first page to last; recovery s:"
    " the kill to the page back",
    "t/peer: tessera's median over the peer's",
)


def value(launch, figure):
    if figure == "recovery_s":
        times = [r["seconds"] for r in launch.get("recoveries", ())]
        return statistics.median(times) if times else None
    return launch.get(figure)


def medians(launches):
    """(browser, page, figure) -> median over the launches that measured
    it."""
    values = {}
    for launch in launches:
        if "error" in launch:
            continue
        for figure, _, _ in ROWS[launch["page"]]:
            v = value(launch, figure)
            if v is not None:
                values.setdefault((launch["browser"], launch["page"],
                                   figure), []).append(v)
    return {key: statistics.median(v) for key, v in values.items()}


def summary(launch):
    """One line for one launch, as it ends."""
    if "error" in launch:
        return f"FAILED: {launch['error']}"
    if "fps" in launch:
        return (f"{launch['fps']:.1f} fps, {launch['long_frames']} long,"
                f" CPU {launch['cpu_s']:.2f} s in {launch['window_s']:.2f} s")
    if "cpu_percent" in launch:
        caret = (", no focused text field" if launch["page"] == "caret-idle"
                 and not launch["caret"] else "")
        return f"CPU {launch['cpu_percent']:.1f} %{caret}"
    recoveries = "/".join(f"{r['seconds']:.1f}" for r in launch["recoveries"])
    return (f"tree {launch['tree_pss_first_mib']:.0f}->"
            f"{launch['tree_pss_after_mib']:.0f} MiB, UI"
            f" {launch['ui_pss_first_mib']:.0f}->"
            f"{launch['ui_pss_after_mib']:.0f} MiB,"
            f" {launch['documents']} documents in {launch['soak_s']:.0f} s,"
            f" recoveries {recoveries} s")


def ratio_text(numerator, denominator):
    if numerator is None or denominator is None:
        return "-"
    if denominator == 0:
        return "0/0" if numerator == 0 else "inf"
    return f"{numerator / denominator:.2f}"


def print_table(names, pages, table):
    heads = [*names, *(f"t/{peer}" for peer in PEERS)]
    print(f"{'page':<12}{'median':<22}" + "".join(f"{h:>14}" for h in heads))
    for page in pages:
        for figure, title, form in ROWS[page]:
            cells = [table.get((name, page, figure)) for name in names]
            texts = [form.format(c) if c is not None else "failed"
                     for c in cells]
            own = table.get(("tessera", page, figure))
            for peer in PEERS:
                texts.append("-" if figure.endswith("ratio") else
                             ratio_text(own, table.get((peer, page, figure))))
            print(f"{page:<12}{title:<22}"
                  + "".join(f"{t:>14}" for t in texts))


def check_targets(pages, table):
    """Prints each target of the measured pages; whether all hold."""
    held = True
    for page, figure, sense, factor, whose in TARGETS:
        if page not in pages:
            continue
        own = table.get(("tessera", page, figure))
        peer = 1.0 if whose == "own" else table.get((whose, page, figure))
        name = (f"{page} {figure}" + ("" if whose == "own"
                                      else f" tessera/{whose}"))
        if own is None or peer is None:
            print(f"{name:<44} not measured: MISSED")
            held = False
            continue
        # Compared as products, so that a peer's 0 (an idle page that took
        # no CPU) still decides.
        holds = (own >= factor * peer if sense == ">="
                 else own <= factor * peer)
        held = held and holds
        print(f"{name:<44} {ratio_text(own, peer):>6} target {sense}"
              f" {factor:.2f}: {'holds' if holds else 'MISSED'}")
    print(f"targets: {'all hold' if held else 'not all hold'}")
    return held


def report(all_browsers, args, loads, started, launches):
    """Prints the report; whether the targets hold."""
    print()
    print(f"date: {started:%Y-%m-%d %H:%M}; {args.rounds} round(s);"
          f" pages: {', '.join(args.pages)}")
    print_conditions(all_browsers, loads)
    for name in sorted({l["browser"] for l in launches
                        if l["page"] == "caret-idle" and l.get("caret") is
                        False}):
        print(f"{name}: no focused text field at load in some caret-idle"
              " launch (no blinking caret there)")
    failed = [l for l in launches if "error" in l]
    for launch in failed:
        print(f"FAILED {launch['label']}: {launch['error']}")
    print()
    table = medians(launches)
    print_table([b.name for b in all_browsers], args.pages, table)
    print("\n".join(LEGEND))
    print()
    return check_targets(args.pages, table)
