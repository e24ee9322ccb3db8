#!/usr/bin/env bash
# Installs what bench/compare_browsers.py needs on top of the build's own
# packages: Chromium, one of the browsers it compares tessera with. CI does
# not run the comparison, so install-deps.sh leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
dpkg-query -W -f='${Status}' chromium 2>/dev/null |
  grep -q "install ok installed" && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
  --no-install-recommends chromium
