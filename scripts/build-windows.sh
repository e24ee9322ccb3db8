#!/usr/bin/env bash
# Builds the 32-bit Windows image, build/windows-x86/sim/tessera.exe beside
# the sim engine's libcef.dll, checks it, and runs the tests that need no
# Windows. With --test, also runs the test suites and one start-up and close
# of tessera.exe under Wine (with Xvfb when there is no display); exits with
# 77 when this machine cannot run 32-bit Windows programs at all.
set -euo pipefail
cd "$(dirname "$0")/.."

run_wine_tests=false
[ "${1:-}" = --test ] && run_wine_tests=true

./scripts/install-deps.sh

build=build/windows-x86
echo "== windows-x86: build"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 -j "$(nproc)"
# Debian's own Python: python3-pefile is installed for it.
echo "== windows-x86: image"
/usr/bin/python3 tools/check_windows_image.py "$build/sim/tessera.exe"
echo "== windows-x86: the checker fails wrong images"
/usr/bin/python3 tools/check_windows_image_test.py "$build/sim/tessera.exe"

$run_wine_tests || exit 0

export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all
# No .NET or HTML engine: nothing here needs them, and their installers
# would stall the first start.
export WINEDLLOVERRIDES="mscoree,mshtml="

if ! wine cmd /c exit 0 >/dev/null 2>&1; then
  echo "windows-x86: Wine cannot run 32-bit Windows programs on this machine" >&2
  echo "  (wine cmd /c exit 0 failed; a kernel booted without 32-bit" >&2
  echo "  emulation, ia32_emulation=off, refuses Wine's i386 loader)" >&2
  exit 77
fi

started=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:95
  Xvfb "$DISPLAY" -nolisten tcp >/dev/null 2>&1 &
  started+=($!)
fi
# CTest hangs on a Wine that starts a new wineserver per program.
wineserver -p
wine cmd /c exit 0

echo "== windows-x86: suites under Wine"
ctest --preset windows-x86 -j "$(nproc)"

echo "== windows-x86: tessera.exe starts and closes on the sim engine"
trace="$PWD/$build/tessera-run.trace"
rm -f "$trace"
status=0
(cd "$build/sim" && TESSERA_SIM_AUTOCLOSE=1 TESSERA_SIM_TRACE="Z:$trace" \
  timeout 120 wine tessera.exe) || status=$?
if [ "$status" -ne 0 ] || ! grep -qx CefShutdown "$trace"; then
  echo "tessera.exe ended with $status; its trace:" >&2
  cat "$trace" >&2 || true
  exit 1
fi
echo "tessera.exe: started, closed its window and ended with 0"
