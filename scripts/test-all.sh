#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and scenario tests on the
# test engine (plain and under the address+undefined and thread sanitizers)
# the end-to-end tests of the real executable under Xvfb, and the fuzz
# targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
presets=(default asan tsan fuzz windows-x86)
[ $# -gt 0 ] && presets=("$@")

for preset in "${presets[@]}"; do
  if [ "$preset" = windows-x86 ]; then
    # Cross build, image check, and the suites under Wine.
    status=0
    ./scripts/build-windows.sh --test || status=$?
    if [ "$status" -eq 77 ]; then
      echo "== windows-x86: SKIPPED the suites under Wine: this machine" \
        "cannot run 32-bit programs (the image was built and checked)"
    elif [ "$status" -ne 0 ]; then
      exit "$status"
    fi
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
