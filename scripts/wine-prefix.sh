#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a wine prefix for running the Windows build: a new one when it is missing, with wine's
# background services started (or ctest waits on them for minutes: they keep its output pipe
# open), and the fonts the windows ask for mapped as fontconfig maps them on Linux, Arial to
# Liberation Sans and MS Sans Serif to DejaVu Sans; wine has neither, and its wider fallback
# glyphs would cut captions.
# Usage: scripts/wine-prefix.sh PREFIX
set -euo pipefail
export WINEPREFIX="$1" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
fi
wineserver -p
wine cmd /c exit >/dev/null 2>&1
replacements='HKCU\Software\Wine\Fonts\Replacements'
wine reg add "$replacements" /v Arial /t REG_SZ /d "Liberation Sans" /f >/dev/null 2>&1
wine reg add "$replacements" /v "MS Sans Serif" /t REG_SZ /d "DejaVu Sans" /f >/dev/null 2>&1
