#!/usr/bin/env bash
# Draws the two icon groups (16, 32 and 48 pixels, 32 bits per pixel) with
# ImageMagick. The committed .ico files were made with it.
set -euo pipefail
cd "$(dirname "$0")"

# A tile mosaic: four squares in the product's colours.
draw() {  # <size> <output.png> <gap>
  local s=$1 out=$2 g=$3 h=$(($1 / 2))
  convert -size "${s}x${s}" xc:none \
    -fill '#1f6f8b' -draw "rectangle 0,0 $((h - g - 1)),$((h - g - 1))" \
    -fill '#99a8b2' -draw "rectangle $h,0 $((s - 1)),$((h - g - 1))" \
    -fill '#e6d5b8' -draw "rectangle 0,$h $((h - g - 1)),$((s - 1))" \
    -fill '#1c2b2d' -draw "rectangle $h,$h $((s - 1)),$((s - 1))" \
    -define png:color-type=6 "$out"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 16 32 48; do
  draw "$size" "$tmp/large-$size.png" $((size / 16))
  draw "$size" "$tmp/small-$size.png" 0
done
convert "$tmp"/large-{16,32,48}.png tessera.ico
convert "$tmp"/small-{16,32,48}.png tessera_small.ico
