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

# The stages' builds, for the stages after the current one.
build_presets() {
  for preset in "$@"; do
    local configure=("$preset")
    [ "$preset" = windows-x86 ] && configure+=(windows-x64)
    for each in "${configure[@]}"; do
      cmake --preset "$each" >/dev/null &&
        cmake --build --preset "$each" -j "$jobs" || return 0
    done
  done
}

# While the end-to-end tests wait on windows and pages, close to a core
# stays idle: the later stages' builds take it, at the lowest priority, so
# that the tests keep theirs. Each stage still builds as it starts, which
# finishes what is left and shows any error itself.
prebuild_pid=
start_prebuild() {
  export -f build_presets
  export jobs
  # A session of its own, so that a run that fails ends the builds with it.
  setsid bash -c 'renice -n 19 -p $$ >/dev/null; build_presets "$@"' \
    prebuild "$@" >"build/prebuild.log" 2>&1 &
  prebuild_pid=$!
}
trap '[ -z "$prebuild_pid" ] || kill -- "-$prebuild_pid" 2>/dev/null || true' EXIT

# Each stage says when it starts, so a slow run shows where its time went.
for index in "${!presets[@]}"; do
  preset=${presets[$index]}
  if [ -n "$prebuild_pid" ]; then
    wait "$prebuild_pid" || true
    prebuild_pid=
  fi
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
  if [ "$preset" = default ]; then
    mkdir -p build
    start_prebuild "${presets[@]:index+1}"
  fi
  if [ "$preset" = tsan ]; then
    # ThreadSanitizer needs the classic address-space layout.
    setarch "$(uname -m)" -R ctest --preset "$preset" -j "$jobs"
  else
    ctest --preset "$preset" -j "$jobs"
  fi
done
echo "== every stage passed in ${SECONDS} s"
