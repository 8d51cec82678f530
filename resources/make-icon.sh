#!/usr/bin/env bash
# Redraws the program icon (32 x 32, 16 colours) with ImageMagick: a yellow "V3" on green with
# a white two-way arrow, the converter's colours.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 32x32 xc:'#008000' \
    -fill '#FFFF00' -font Liberation-Sans-Bold -pointsize 17 -gravity north -annotate +0-1 'V3' \
    -stroke '#FFFFFF' -strokewidth 2 -draw 'line 5,25 26,25' \
    -fill '#FFFFFF' -stroke none -draw 'polygon 3,25 8,21 8,29' -draw 'polygon 28,25 23,21 23,29' \
    -colors 16 -type Palette icon.xpm
sed -i 's/^static char \*icon\[\]/static const char *icon[]/' icon.xpm
