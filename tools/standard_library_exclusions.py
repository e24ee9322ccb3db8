#!/usr/bin/env python3
"""Writes the GNU ld option that keeps the C++ standard library out of a
DLL's automatic exports.

Usage: standard_library_exclusions.py --nm=<nm> --symbol-prefix=<prefix>
           --output=<option file> <object>...

Every Windows image links its own static libstdc++, and C++20 code
instantiates the library's templates (std::string's members among them) in
each object that uses them. A DLL that exported its copies would offer them
through its import library to every executable, which then also pulls the
same members out of libstdc++.a whenever it needs one the DLL lacks, and
the link fails on duplicate symbols. The runtime's own symbols stay
exported: its interface is C++ classes as well as functions.
"""

import argparse
import re
import subprocess

# Itanium manglings of names in std (St, or one of the std substitutions
# Sa, Sb, Ss, Si, So, Sd) or __gnu_cxx, also as the subject of a vtable,
# typeinfo, VTT or guard variable, and with a member function's qualifiers.
STANDARD_LIBRARY = re.compile(
    r"^_Z(?:TV|TI|TS|TT|GV)?N?[KVrRO]*(?:St|S[absiod]|9__gnu_cxx)")


def defined_symbols(nm, objects):
    listing = subprocess.run(
        [nm, "--extern-only", "--defined-only", "--portability", *objects],
        check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        fields = line.split()
        # Each object's listing opens with a line naming it.
        if len(fields) >= 2 and not fields[0].endswith(":"):
            yield fields[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    # What the C compiler puts before a symbol's name (32-bit: "_").
    parser.add_argument("--symbol-prefix", default="")
    parser.add_argument("--output", required=True)
    parser.add_argument("objects", nargs="+")
    args = parser.parse_args()
    prefix = args.symbol_prefix
    excluded = sorted({
        name[len(prefix):]
        for name in defined_symbols(args.nm, args.objects)
        if name.startswith(prefix)
        and STANDARD_LIBRARY.match(name[len(prefix):])
    })
    with open(args.output, "w", encoding="ascii") as file:
        # ld rejects an empty list.
        if excluded:
            file.write("--exclude-symbols=" + ",".join(excluded) + "\n")


if __name__ == "__main__":
    main()
