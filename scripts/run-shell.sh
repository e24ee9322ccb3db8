#!/usr/bin/env bash
# Sets up, builds and runs the shell on a local demo page. Without a display
# it runs under Xvfb with a window manager, takes a screenshot and closes the
# window through the window manager; on a desktop it runs until the user
# closes the window.
# The screenshot goes to build/demo/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake --preset default -DTESSERA_WEBKIT=ON -DTESSERA_TESTS=ON >/dev/null
cmake --build --preset default -j "$(nproc)" \
  --target tessera tessera_demo wm_request

build=build/default
out=build/demo
demo_port=47812
demo_title="Tessera demo"
mkdir -p "$out"
rm -f "$out/display" "$out/screenshot.png"

helpers=()
stop_helpers() {
  for pid in "${helpers[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap stop_helpers EXIT

# Polls `command...` every 0.1 s for up to `tries` times.
retry() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

python3 scripts/demo/serve.py "$demo_port" >"$out/origin.log" 2>&1 &
helpers+=($!)
retry 100 python3 -c \
  "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$demo_port/')" \
  2>/dev/null || { echo "the demo origin did not start" >&2; exit 1; }

headless=false
if [ -z "${DISPLAY:-}" ]; then
  headless=true
  # Xvfb picks a free display number and writes it to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$out/display" >"$out/xvfb.log" 2>&1 &
  helpers+=($!)
  retry 100 test -s "$out/display" || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$out/display")"
  # A window manager maximises the window and closes it on request, as on a
  # desktop; this configuration binds no keys, so every key reaches the shell.
  HOME="$out" openbox --config-file tests/e2e/openbox-rc.xml \
    >"$out/openbox.log" 2>&1 &
  helpers+=($!)
  retry 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "openbox did not start" >&2; exit 1; }
fi
export GDK_BACKEND=x11

"$build/tests/e2e/tessera_demo" >"$out/shell.out" 2>"$out/shell.err" &
shell_pid=$!

window=""
find_window() {
  window=$(xdotool search --onlyvisible --pid "$shell_pid" 2>/dev/null |
             head -n 1) || true
  [ -n "$window" ] &&
    xprop -id "$window" _NET_WM_NAME | grep -qF "\"$demo_title\""
}
retry 300 find_window || {
  echo "the shell showed no window; see $out/shell.err" >&2
  exit 1
}
# The page's first paint follows its title.
sleep 1
if $headless; then
  # Blocked keys between letters: the page's box shows only the letters.
  typed=(t F12 e ctrl+c s F1 t Print)
  echo "typing: ${typed[*]}"
  xdotool key --delay 50 "${typed[@]}"
  sleep 0.5
fi
import -window "$window" "$out/screenshot.png"

echo "window title: $(xprop -id "$window" _NET_WM_NAME | cut -d= -f2- | sed 's/^ //')"
echo "window state: $(xprop -id "$window" _NET_WM_STATE | cut -d= -f2- | sed 's/^ //')"
xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: /window geometry: /p'
echo "screenshot: $out/screenshot.png"

if $headless; then
  echo "closing the window through the window manager"
  "$build/tests/e2e/wm_request" "$window" close
else
  echo "close the window to end the shell"
fi
exit_code=0
wait "$shell_pid" || exit_code=$?
echo "exit code: $exit_code"
