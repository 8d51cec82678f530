#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program icon's PNG sizes from icons/vemo3.svg with rsvg-convert (librsvg2-bin), then
# stores each as 8-bit RGBA with ImageMagick: rsvg-convert drops the alpha channel of an opaque image.
# The window icon and the desktop's icon theme use these PNGs; the SVG is only their source.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --format png vemo3.svg --output "vemo3-$size.png"
    convert "vemo3-$size.png" -strip "PNG32:vemo3-$size.png"
done
