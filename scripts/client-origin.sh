#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints where the converter window's client area starts inside its X window, as "x y": wherever
# a title bar and frame drawn into the window (wine draws its own) put it. It is the first pixel,
# row by row, of the window's green that has green 34 pixels to its right and below it too, beside
# and under the help picture in the corner (a title-bar icon is narrower). The window must show its
# green background.
# Usage: scripts/client-origin.sh WINDOW_ID   (on $DISPLAY; needs ImageMagick)
set -euo pipefail
pixels="$(mktemp)"
trap 'rm -f "$pixels"' EXIT
import -window "$1" -depth 8 txt:- >"$pixels"
awk -F'[,: ]+' 'tolower($0) ~ /#008000/ { green[$1 "," $2] = 1; if ($2 > rows) rows = $2
                                          if ($1 > columns) columns = $1 }
    END { for (y = 0; y <= rows; ++y) for (x = 0; x <= columns; ++x)
              if (green[x "," y] && green[(x + 34) "," y] && green[x "," (y + 34)]) {
                  print x, y; found = 1; exit }
          if (!found) exit 1 }' "$pixels"
