#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a wine prefix for running the Windows build: a new one when it is missing, with wine's
# background services started (or ctest waits on them for minutes: they keep its output pipe
# open), and the fonts the windows ask for mapped as fontconfig maps them on Linux, Arial to
# Liberation Sans and MS Sans Serif to DejaVu Sans; wine has neither, and its wider fallback
# glyphs would cut captions. Windows are left to wine, not to a window manager: the test displays
# have none, and wine would wait a second for one at every window it hides. Wine's own visual
# theme (light.msstyles) is made active, as a Windows desktop has one, so that the controls are
# drawn by the system's theme. Wine's menu builder is turned off, here and in the prefix: it would
# put wine's menus, file types and the programs' icons into the desktop of whoever runs the tests.
# Usage: scripts/wine-prefix.sh PREFIX   (on the display the programs will use: the services a new
# server starts keep the display they found)
set -euo pipefail
mkdir -p "$1"
export WINEPREFIX="$(cd "$1" && pwd)" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi
# A server that stays; one that already does answers with an error, which is fine. Whoever
# prepares the prefix ends it (wineserver -k) when done with the display.
wineserver -p 2>/dev/null || true
wine cmd /c exit >/dev/null 2>&1
# All settings in one import: each wine process takes a second to start. Wine 8 turns its theme
# on in a new prefix already; a prefix made otherwise may have it off.
if [ ! -f "$WINEPREFIX/drive_c/windows/resources/themes/light/light.msstyles" ]; then
    echo "wine-prefix.sh: this wine has no light.msstyles theme" >&2
    exit 1
fi
cat >"$WINEPREFIX/drive_c/vemo3-settings.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"MS Sans Serif"="DejaVu Sans"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"winemenubuilder.exe"=""

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="1"
"DllName"="C:\\windows\\resources\\themes\\light\\light.msstyles"
"ColorName"="Blue"
"SizeName"="NormalSize"
EOF
wine regedit /S 'C:\vemo3-settings.reg' >/dev/null 2>&1
# The title bar's buttons are glyphs of Marlett (Debian's fonts-wine), which this wine finds only
# among the prefix's own fonts.
if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp -n /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
