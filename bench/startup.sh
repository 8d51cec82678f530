#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process start-up: time from exec to the first window mapped, and resident memory at rest,
# for the converter and two yardsticks of its size under one virtual display: an empty Qt window,
# and the same window showing one line of text (the floor for any Qt program that shows text,
# since fontconfig, FreeType and HarfBuzz start only then). The programs take turns, round by
# round, so that a change in the machine's load falls on all of them alike. Prints the medians and
# the converter's ratios to each yardstick.
# Usage: bench/startup.sh [rounds, default 7]; VEMO_SCALE=2 runs it on a 200 % desktop.
# VEMO_WINE=1 times the Windows build under wine instead: vemo3.exe as delivered, against the two
# yardsticks built the same way (same Qt and options, stripped like it), in the Windows build's
# own wine prefix. It needs scripts/windows-build.sh first, and the timer from a Linux build.
# VEMO_AGAINST=<another build folder> adds that build's converter to the rounds (an earlier
# version, say), and prints the converter's time and memory against it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
WINDOWS_BUILD_DIR="${WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
RUNS="${1:-7}"
if [ -n "${VEMO_WINE:-}" ] && [ -z "${VEMO_IN_XVFB:-}" ]; then
    cmake --build "$WINDOWS_BUILD_DIR" --target empty_window text_window vemo3_windows_packages
fi
if [ -z "${VEMO_IN_XVFB:-}" ]; then
    # -noreset keeps the display's resources, which xrdb sets, after xrdb disconnects.
    VEMO_IN_XVFB=1 exec xvfb-run -a -s "-noreset -screen 0 2560x1600x24" "$0" "$@"
fi
SCALE="${VEMO_SCALE:-1}"
if [ "$SCALE" != 1 ]; then
    echo "Xft.dpi: $((96 * SCALE))" | xrdb -merge
fi

work="$(mktemp -d)"
cp "$BUILD_DIR"/ReadMe.vemo "$BUILD_DIR"/L2r3.vemo "$work/" 2>/dev/null || true
printf '\x00\x00\x00\x00\x00\x00\x3e\x40\x00\x00\x01\x00\x01\x00\x00\x00\x00' > "$work/USAN.dat"
cd "$work"

programs=(empty text converter)
timer=("$BUILD_DIR/bench/start_timer")
if [ -n "${VEMO_WINE:-}" ]; then
    # The prefix is prepared on this display, where wine's services then stay until the
    # benchmark ends: left, they would outlive the display.
    "$ROOT/scripts/wine-prefix.sh" "$WINDOWS_BUILD_DIR/wine"
    export WINEPREFIX="$WINDOWS_BUILD_DIR/wine" WINEDEBUG=-all
    trap 'wineserver -k 2>/dev/null || true' EXIT
    strip="$(grep -m1 '^VEMO_STRIP:' "$WINDOWS_BUILD_DIR/CMakeCache.txt" | cut -d= -f2-)"
    "$strip" -o empty_window.exe "$WINDOWS_BUILD_DIR/empty_window.exe"
    "$strip" -o text_window.exe "$WINDOWS_BUILD_DIR/text_window.exe"
    cp "$WINDOWS_BUILD_DIR"/Vemo3/vemo3.exe "$WINDOWS_BUILD_DIR"/Vemo3/*.vemo .
    # Wine maps its windows past the window manager (there is none on this display).
    timer+=(--override-redirect "$(command -v wine)")
    declare -A binary=([empty]=empty_window.exe [text]=text_window.exe [converter]=vemo3.exe)
    # One round first that counts for nothing: wine's first start on a display starts its
    # desktop process too.
    for program in "${programs[@]}"; do
        "${timer[@]}" "${binary[$program]}" >/dev/null
    done
else
    declare -A binary=(
        [empty]="$BUILD_DIR/bench/empty_window"
        [text]="$BUILD_DIR/bench/text_window"
        [converter]="$BUILD_DIR/vemo3"
    )
    if [ -n "${VEMO_AGAINST:-}" ]; then
        programs+=(against)
        binary[against]="$VEMO_AGAINST/vemo3"
    fi
fi
declare -A results
for ((i = 0; i < RUNS; i++)); do
    for program in "${programs[@]}"; do
        # One run: "<milliseconds to mapped> <resident kB after a second at rest>".
        results[$program]+="$("${timer[@]}" "${binary[$program]}")"$'\n'
    done
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
declare -A times rss
for program in "${programs[@]}"; do
    times[$program]=$(printf '%s' "${results[$program]}" | awk 'NF {print $1}' | median)
    rss[$program]=$(printf '%s' "${results[$program]}" | awk 'NF {print $2}' | median)
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

printf 'medians of %s rounds at %s00 %%%s\n' "$RUNS" "$SCALE" "${VEMO_WINE:+, under wine}"
printf 'start to window mapped: empty %s ms, text %s ms, converter %s ms; ratio to empty %s, to text %s\n' \
    "${times[empty]}" "${times[text]}" "${times[converter]}" \
    "$(ratio "${times[converter]}" "${times[empty]}")" "$(ratio "${times[converter]}" "${times[text]}")"
printf 'resident memory at rest: empty %s kB, text %s kB, converter %s kB; ratio to empty %s, to text %s\n' \
    "${rss[empty]}" "${rss[text]}" "${rss[converter]}" \
    "$(ratio "${rss[converter]}" "${rss[empty]}")" "$(ratio "${rss[converter]}" "${rss[text]}")"
if [ -n "${binary[against]:-}" ]; then
    printf 'against %s: converter %s ms, %s kB there; ratio %s in time, %s in memory\n' \
        "$VEMO_AGAINST" "${times[against]}" "${rss[against]}" \
        "$(ratio "${times[converter]}" "${times[against]}")" "$(ratio "${rss[converter]}" "${rss[against]}")"
fi
