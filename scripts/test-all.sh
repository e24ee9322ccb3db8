#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and scenario tests on the
# test engine (plain and under the address+undefined and thread sanitizers)
# the end-to-end tests of the real executable under Xvfb, the Debian package
# (built and checked; as root, installed, run and removed again), and the
# fuzz targets for a bounded time; then the Windows build (build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
presets=(default asan tsan fuzz windows-x86)
[ $# -gt 0 ] && presets=("$@")

# Each stage says when it starts, so a slow run shows where its time went.
for preset in "${presets[@]}"; do
  echo "== ${preset}: starts ${SECONDS} s into the run"
  if [ "$preset" = windows-x86 ]; then
    # Cross build and check of the image, then the suites of the 64-bit
    # build under Wine.
    ./scripts/build-windows.sh --test
    continue
  fi
  echo "== ${preset}: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== ${preset}: test"
  if [ "$preset" = tsan ]; then
    # ThreadSanitizer needs the classic address-space layout.
    setarch "$(uname -m)" -R ctest --preset "$preset" -j "$jobs"
  else
    ctest --preset "$preset" -j "$jobs"
  fi
done
echo "== every stage passed in ${SECONDS} s"
