#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program as a user would, with the mouse and the keyboard on a virtual display:
# started in a folder without USAN.dat, it shows the box about the missing file, writes the 17
# default bytes and ends; started again, it shows the converter, converts one value in each of
# the six modes, and ends with Exit, the settings file unchanged. Texts are read back through the
# clipboard, as a user copying them would get them. Under wine the second start also asks the
# program which style draws its controls (its vemo3.style report): Windows' own, with the system's
# theme on. The same script drives vemo3.exe under wine
# and vemo3 for Linux, natively or for another CPU under qemu, so the lines must be the same
# character for character on each of them.
# Usage: packaging/smoke-test.sh PROGRAM DEFAULT_USAN_DAT [RUNNER...]
#   e.g. ... build-windows/Vemo3/vemo3.exe resources/USAN.dat wine
#        ... build-aarch64/vemo3 resources/USAN.dat qemu-aarch64-static
# The help files are taken from beside PROGRAM, which is copied into a new folder and started
# there. An installed program is started where it is, as its users start it, with
# VEMO_LAUNCHER naming the launcher (/usr/bin/vemo3): the first start runs PROGRAM itself in the
# launcher's folder, with the help files from beside DEFAULT_USAN_DAT, and the second the
# launcher. Uses $DISPLAY (nothing else may be on it; wine needs its WINEPREFIX prepared,
# scripts/wine-prefix.sh) or else starts a virtual display of its own. Needs Xvfb, xdotool, xclip
# and ImageMagick.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PROGRAM="$(readlink -f "$1")"
DEFAULTS="$(readlink -f "$2")"
RUNNER=("${@:3}")
FOLDER="$(dirname "$PROGRAM")"
NAME="$(basename "$PROGRAM")"
export WINEDEBUG=-all
# The program's own platform: xcb on Linux, Windows' own under wine.
unset QT_QPA_PLATFORM
work="$(mktemp -d)"
# A failure leaves a screenshot where the test was started (ctest: the build's tests folder).
shot="$PWD/vemo3-smoke-failure.png"
program=""
display=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$display" ] && kill "$display" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
    exit 1
}

if [ -z "${DISPLAY:-}" ]; then
    # The server picks a free display number itself and tells it once it is ready.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    display=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "no virtual display"
    export DISPLAY=":$(cat "$work/display")"
fi

if [ -n "${VEMO_LAUNCHER:-}" ]; then
    # The launcher's folder for a user whose data lives in $work/data.
    export XDG_DATA_HOME="$work/data"
    mkdir -p "$XDG_DATA_HOME/vemo3"
    cd "$XDG_DATA_HOME/vemo3"
    cp "$(dirname "$DEFAULTS")/ReadMe.vemo" "$(dirname "$DEFAULTS")/L2r3.vemo" .
    first=("${RUNNER[@]}" "$PROGRAM")
    later=("$VEMO_LAUNCHER")
else
    mkdir "$work/folder"
    cp "$PROGRAM" "$FOLDER/ReadMe.vemo" "$FOLDER/L2r3.vemo" "$work/folder/"
    cd "$work/folder"
    first=("${RUNNER[@]}" "./$NAME")
    later=("${first[@]}")
fi

# start first|later: the program as it starts the first time or later.
start() {
    local -n command="$1"
    "${command[@]}" >/dev/null 2>>"$work/program.log" &
    program=$!
}
# Waits for the program to end by itself and checks its exit code.
ended() {
    local code=0
    timeout 30 tail --pid="$program" -f /dev/null || fail "the program did not end"
    wait "$program" || code=$?
    program=""
    [ "$code" -eq 0 ] || fail "the program ended with code $code"
}
window() {
    timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1 || fail "no window \"$1\""
}
# Keys go to the window: without a window manager a program's first window gets no focus by itself.
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}
clipboard() {
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}

# First start: no settings file.
start first
box="$(window 'ошибка ввода-вывода')"
focus "$box"
# Qt copies a message box's text on Ctrl+C on Windows only; elsewhere its caption tells it.
if [[ "$NAME" == *.exe ]]; then
    sleep 0.5
    xdotool key ctrl+c
    sleep 0.5
    clipboard | grep -qF 'не обнаружен файл USAN.dat, или он повреждён' ||
        fail "the box does not say that USAN.dat is missing: $(clipboard)"
fi
xdotool key Return
ended
cmp -s USAN.dat "$DEFAULTS" || fail "USAN.dat is not the 17 default bytes: $(od -An -tx1 USAN.dat)"

# Second start: the converter, reporting its style on standard error. Wine hands a program the
# variables QT_* only when they are set as WINEQT_*.
WINEQT_LOGGING_RULES=vemo3.style.info=true WINEQT_FORCE_STDERR_LOGGING=1 start later
converter="$(window '^Vemo3\.PRO\.CL$')"
focus "$converter"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$converter")"
origin="$("$ROOT/scripts/client-origin.sh" "$converter")" ||
    fail "no green client area in the converter window"
left=$((X + ${origin% *}))
top=$((Y + ${origin#* }))
click() { xdotool mousemove "$((left + $1))" "$((top + $2))" click 1; sleep 0.3; }

# Mode button, input, conversion button (each a point inside the control), and the line expected.
# The inputs are digits only: they type the same on every keyboard layout (the Windows tests run
# with the Russian one, where xdotool would type the US full stop's key, ю).
conversions=(
    "80 48|10|10 200|10.00 \$ = 300.00 руб."
    "80 72|3|282 200|3.00 ч. = 180.00 мин."
    "80 96|36|554 200|36.00 КМ/Ч = 10.00 М/С"
    "80 120|100|10 200|100.00°C = 212.00°F"
    "80 144|8|282 200|8.00 Kбит/с = 1.00 Кбайт/с"
    "80 168|1|554 200|1.00 миль = 1.61 км"
)
expected=""
for row in "${conversions[@]}"; do
    IFS='|' read -r mode input button line <<<"$row"
    click $mode
    click 600 20
    xdotool key ctrl+a
    xdotool type --delay 40 "$input"
    click $button
    expected+="$line"$'\n'
done
click 600 100
xdotool key ctrl+a ctrl+c
sleep 0.5
got="$(clipboard)"
[ "$got"$'\n' = "$expected" ] || fail "the output list holds:
$got
where it should hold:
$expected"

click 230 284
ended
cmp -s USAN.dat "$DEFAULTS" || fail "USAN.dat changed: $(od -An -tx1 USAN.dat)"
report=""
if [[ "$NAME" == *.exe ]]; then
    style="$(grep -m1 -o 'vemo3\.style: .*' "$work/program.log" | tr -d '\r')" || true
    [ "$style" = "vemo3.style: windowsvista, system theme active" ] ||
        fail "the program reports \"${style:-no style}\" instead of Windows' own style with its theme"
    report="; $style"
fi
echo "${VEMO_LAUNCHER:-$NAME}${RUNNER:+ under ${RUNNER[0]}}: first start, six conversions and Exit as expected$report"
