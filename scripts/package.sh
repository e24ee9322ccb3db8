#!/usr/bin/env bash
# Builds the Debian package of tessera started at <start address>, in
# <build folder> (build/package unless given), and prints its path.
# Usage: package.sh <start address> [<build folder>]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <start address> [<build folder>]" >&2
  exit 2
fi
url=$1
build=${2:-build/package}

# The address becomes a C string in the executable and a line of its
# manual page: only a URL's own characters, which need no quoting there.
url_pattern='^https?://[^/?#]+([/?#].*)?$'
url_characters="^[][A-Za-z0-9._~:/?#@!\$&'()*+,;=%-]+\$"
if ! [[ $url =~ $url_pattern && $url =~ $url_characters ]]; then
  echo "$0: the start address must be an http:// or https:// URL with a host," \
       "in a URL's own characters (others percent-encoded), not: $url" >&2
  exit 2
fi

./scripts/install-deps.sh

# Installed under /usr, as Debian's own packages are.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DTESSERA_TESTS=OFF -DTESSERA_BENCHMARKS=OFF \
  -DTESSERA_START_URL="$url" >/dev/null
# What the package holds, and not the test engine's executable; the
# build's output goes to standard error, the package's path alone to
# standard output.
cmake --build "$build" --target tessera tessera_package_files >&2
rm -f "$build"/tessera_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build" >&2
ls "$build"/tessera_*.deb
