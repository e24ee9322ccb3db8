#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang-format
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-4-dev libwebkitgtk-6.0-dev
  xvfb xauth xdotool x11-utils imagemagick python3 dbus openssl
  openbox tesseract-ocr tesseract-ocr-eng
  # The Wayland end-to-end test, besides cage: a compositor that closes
  # windows, and screenshots through the compositor.
  sway grim
  g++-mingw-w64-i686 lld llvm python3-pefile icoutils
  # The Debian package: its kiosk session's compositor, which starts only
  # with Xwayland there though Debian's cage does not depend on it, and the
  # checks of its desktop entry and its unit.
  cage xwayland desktop-file-utils systemd
  # 64-bit only: these kernels run no i386 code, so no wine32 (nor i386).
  g++-mingw-w64-x86-64-posix wine64 wine
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
