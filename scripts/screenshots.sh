#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the README's pictures from the real program under a virtual display: the converter in
# Russian and in English, the settings, About and help windows, the converter once more on a
# 200 % desktop (Xft.dpi 192), and, when the Windows build is there (scripts/windows-build.sh),
# vemo3.exe's four windows under wine with wine's theme on (*-windows.png), and, when the web
# build is there (scripts/web-build.sh), the page in headless Chromium after one conversion
# (web.png) and on a tablet with the keypad opened by a long press (web-keypad.png). Needs a
# build (./run.sh or ./test.sh), xdotool, ImageMagick and xrdb (installed here when missing).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
WINDOWS_BUILD_DIR="${WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
WEB_BUILD_DIR="${WEB_BUILD_DIR:-$ROOT/build-web}"
OUT="$ROOT/docs/images"
mkdir -p "$OUT"

if [ -z "${VEMO_IN_XVFB:-}" ]; then
    for p in xdotool imagemagick xvfb xauth x11-xserver-utils; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="${missing:-} $p"
    done
    if [ -n "${missing:-}" ]; then
        SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
        $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
    fi
    # -noreset keeps the display's resources, which xrdb sets, after xrdb disconnects.
    VEMO_IN_XVFB=1 xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$0" "$@"
    VEMO_IN_XVFB=1 VEMO_SCALE=2 xvfb-run -a -s "-noreset -screen 0 2560x1600x24" "$0" "$@"
    if [ -f "$WINDOWS_BUILD_DIR/Vemo3/vemo3.exe" ]; then
        VEMO_IN_XVFB=1 VEMO_WINE=1 WINEPREFIX="$WINDOWS_BUILD_DIR/wine" WINEDEBUG=-all \
            xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
    if [ -f "$WEB_BUILD_DIR/site/vemo3.wasm" ]; then
        /usr/bin/python3 "$ROOT/tests/web/screenshot.py" "$WEB_BUILD_DIR/site" "$OUT/web.png" \
            "$OUT/web-keypad.png"
    fi
    echo "Pictures written to $OUT"
    exit 0
fi

# The desktop's scale: 1 is 96 DPI; 2 is a 200 % desktop, 192 DPI, where Qt doubles every window.
SCALE="${VEMO_SCALE:-1}"
if [ "$SCALE" != 1 ]; then
    echo "Xft.dpi: $((96 * SCALE))" | xrdb -merge
fi

# A fresh folder with default settings and the help files, so the pictures do not depend on
# whatever settings the build folder holds.
work="$(mktemp -d)"
printf '\x00\x00\x00\x00\x00\x00\x3e\x40\x00\x00\x01\x00\x01\x00\x00\x00\x00' > "$work/USAN.dat"
if [ -n "${VEMO_WINE:-}" ]; then
    # The prefix is prepared on this display, where wine's services then stay.
    "$ROOT/scripts/wine-prefix.sh" "$WINDOWS_BUILD_DIR/wine"
    cp "$WINDOWS_BUILD_DIR"/Vemo3/vemo3.exe "$WINDOWS_BUILD_DIR"/Vemo3/*.vemo "$work/"
    cd "$work"
    wine ./vemo3.exe &
else
    cp "$BUILD_DIR"/ReadMe.vemo "$BUILD_DIR"/L2r3.vemo "$work/"
    cd "$work"
    "$BUILD_DIR/vemo3" &
fi
program=$!
# Under wine the server that wine-prefix.sh keeps is ended too, its services with it: left, it
# would outlive this display.
trap 'kill $program 2>/dev/null || true
      [ -z "${VEMO_WINE:-}" ] || wineserver -k 2>/dev/null || true' EXIT
sleep 2

window() { xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
# Positions are the window's logical pixels, as in its layout; under wine, whose windows hold the
# frame wine draws, from where the client area starts.
left=0
top=0
click() {
    xdotool mousemove --window "$1" $((left + $2 * SCALE)) $((top + $3 * SCALE)) click 1
    sleep 0.4
}
shot() { import -window "$1" "$OUT/$2.png"; }

converter="$(window 'Vemo3.PRO.CL')"
if [ -n "${VEMO_WINE:-}" ]; then
    sleep 1
    read -r left top < <("$ROOT/scripts/client-origin.sh" "$converter")
fi
click "$converter" 80 120          # temperature
click "$converter" 650 20          # the input field
xdotool type --delay 30 '100'
click "$converter" 130 200         # Celsius to Fahrenheit
click "$converter" 80 48           # money
click "$converter" 650 20
xdotool key ctrl+a && xdotool type --delay 30 '10'
click "$converter" 130 200         # dollars to roubles
if [ "$SCALE" != 1 ]; then
    shot "$converter" "converter-$((SCALE * 100))"
    exit 0
fi
# The Windows pictures carry the suffix -windows; the English converter is taken on Linux only.
suffix=""
[ -n "${VEMO_WINE:-}" ] && suffix=-windows
shot "$converter" "converter$suffix"

click "$converter" 700 284         # settings
settings="$(window 'Настройки')"
shot "$settings" "settings$suffix"
if [ -z "$suffix" ]; then
    click "$settings" 300 56           # English
    english_settings="$(window 'Options')"
    click "$english_settings" 348 164  # OK
    shot "$converter" converter-english
    click "$converter" 700 284
    click "$(window 'Options')" 300 32 # Russian
    settings="$(window 'Настройки')"
fi
click "$settings" 348 164          # OK

click "$converter" 490 284         # About
shot "$(window 'О программе')" "about$suffix"
xdotool key Return
click "$converter" 16 16           # help
shot "$(window 'Помощь')" "help$suffix"
