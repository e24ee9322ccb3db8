#!/usr/bin/env bash
# Builds the 32-bit Windows image, build/windows-x86/sim/tessera.exe beside
# the sim engine's libcef.dll, checks it, and runs the tests that need no
# Windows. With --test, also builds the same sources as 64-bit programs
# (build/windows-x64) and runs under 64-bit Wine, because these machines'
# kernels run no 32-bit code, the test suites and one start-up and close of
# tessera.exe (with Xvfb when there is no display). Any failure fails.
set -euo pipefail
cd "$(dirname "$0")/.."

run_wine_tests=false
[ "${1:-}" = --test ] && run_wine_tests=true

./scripts/install-deps.sh

jobs=$(nproc)
echo "== windows-x86: build"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 -j "$jobs"
# Debian's own Python: python3-pefile is installed for it.
echo "== windows-x86: image"
/usr/bin/python3 tools/check_windows_image.py build/windows-x86/sim/tessera.exe
echo "== windows-x86: the checker fails wrong images"
/usr/bin/python3 tools/check_windows_image_test.py \
  build/windows-x86/sim/tessera.exe

$run_wine_tests || exit 0

build=build/windows-x64
echo "== windows-x64: build"
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$jobs"

# Debian's "wine" wrapper runs the 32-bit loader whenever wine32 is
# installed, so the 64-bit one is named.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINELOADER="$wine" WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all
# No .NET or HTML engine: nothing here needs them, and their installers
# would stall the first start.
export WINEDLLOVERRIDES="mscoree,mshtml="

started=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  # Xvfb picks a free display and writes its number once it accepts clients.
  ready="$PWD/$build/xvfb-ready"
  rm -f "$ready" && mkfifo "$ready"
  Xvfb -displayfd 3 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  started+=($!)
  read -r display <"$ready" || true
  rm -f "$ready"
  [ -n "${display:-}" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display"
fi
# CTest hangs on a Wine that starts a new wineserver per program. The server
# runs in the prefix's folder; the first program fills the prefix.
mkdir -p "$WINEPREFIX"
wineserver -p
"$wine" cmd /c exit 0

echo "== windows-x64: suites under Wine"
# Each test program runs once with all its cases (cmake/test_programs.cmake).
# Wine has ended a program within milliseconds and before any output of its
# own, where the same program passes natively: a failed program runs once
# more, and one that fails twice fails the run. On a busy machine Wine has
# also left a threaded case waiting forever with no CPU used: a program
# still running after five minutes (the longest takes well under one) is
# ended and run again.
ctest --preset windows-x64 -j "$jobs" --repeat until-pass:2 --timeout 300

echo "== windows-x64: tessera.exe starts and closes on the sim engine"
trace="$PWD/$build/tessera-run.trace"
rm -f "$trace"
status=0
(cd "$build/sim" && TESSERA_SIM_AUTOCLOSE=1 TESSERA_SIM_TRACE="Z:$trace" \
  timeout 120 "$wine" tessera.exe) || status=$?
# The engine writes its trace as a Windows text file, lines ending in CR LF.
if [ "$status" -ne 0 ] || ! tr -d '\r' <"$trace" | grep -qx CefShutdown; then
  echo "tessera.exe ended with $status; its trace:" >&2
  cat "$trace" >&2 || true
  exit 1
fi
echo "tessera.exe: started, closed its window and ended with 0"
