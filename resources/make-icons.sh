#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program icon's PNG sizes from icons/vemo3.svg with rsvg-convert (librsvg2-bin), then
# stores each as 8-bit RGBA with ImageMagick: rsvg-convert drops the alpha channel of an opaque image.
# The window icon and the desktop's icon theme use these PNGs; the SVG is only their source. The
# Windows build's icon file (program, installer, Start menu) gathers six of them. The web page, as an
# installed app, takes 192 and 512, and a maskable 512: the drawing shrunk to 384 on the full green
# square, so that a launcher's mask (a circle of 80 % of the side, at its smallest) never cuts it.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 24 32 48 64 128 192 256 512; do
    rsvg-convert --width "$size" --height "$size" --format png vemo3.svg --output "vemo3-$size.png"
    convert "vemo3-$size.png" -strip "PNG32:vemo3-$size.png"
done
rsvg-convert --width 384 --height 384 --format png vemo3.svg |
    convert -size 512x512 xc:'#008000' - -gravity center -composite -strip PNG32:vemo3-maskable-512.png
convert vemo3-16.png vemo3-24.png vemo3-32.png vemo3-48.png vemo3-64.png vemo3-256.png vemo3.ico
