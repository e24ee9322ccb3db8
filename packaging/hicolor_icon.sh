#!/usr/bin/env bash
# Writes the application icon at <size> pixels as a PNG, from the Windows
# image's icon group: the picture of that size, or the largest one whose
# size divides it, each pixel grown into a square, so that the mosaic's
# edges stay sharp.
# Usage: hicolor_icon.sh <icon.ico> <size> <output.png>
set -euo pipefail

ico=$1 size=$2 out=$3

from=
for width in $(icotool -l "$ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' |
                 sort -rn); do
  if [ $((size % width)) -eq 0 ]; then
    from=$width
    break
  fi
done
if [ -z "$from" ]; then
  echo "$ico has no picture that grows to $size pixels" >&2
  exit 1
fi

# Without the date chunks, the same icon makes the same file.
icotool -x -w "$from" -o - "$ico" |
  convert png:- -scale "${size}x${size}" -define png:exclude-chunks=date,time \
    "png32:$out"
