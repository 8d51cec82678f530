#!/usr/bin/env bash
# Whole-process start-up: time from exec to the first window mapped, and resident memory at rest,
# for the converter and for an empty Qt window side by side, under one virtual display.
# Prints the medians and the converter's ratios. Usage: bench/startup.sh [runs, default 7]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUNS="${1:-7}"
if [ -z "${VEMO_IN_XVFB:-}" ]; then
    VEMO_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work="$(mktemp -d)"
cp "$BUILD_DIR"/ReadMe.vemo "$BUILD_DIR"/L2r3.vemo "$work/" 2>/dev/null || true
printf '\x00\x00\x00\x00\x00\x00\x3e\x40\x00\x00\x01\x00\x01\x00\x00\x00\x00' > "$work/USAN.dat"
cd "$work"

# One run: prints "<milliseconds to mapped> <resident kB after a second at rest>".
measure() { "$BUILD_DIR/bench/start_timer" "$1"; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

declare -A times rss
for program in empty converter; do
    binary="$BUILD_DIR/bench/empty_window"
    [ "$program" = converter ] && binary="$BUILD_DIR/vemo3"
    results=""
    for ((i = 0; i < RUNS; i++)); do
        results+="$(measure "$binary")"$'\n'
    done
    times[$program]=$(printf '%s' "$results" | awk 'NF {print $1}' | median)
    rss[$program]=$(printf '%s' "$results" | awk 'NF {print $2}' | median)
done

printf 'start to window mapped: empty %s ms, converter %s ms, ratio %s\n' "${times[empty]}" \
    "${times[converter]}" "$(awk -v a="${times[converter]}" -v b="${times[empty]}" 'BEGIN {printf "%.2f", a / b}')"
printf 'resident memory at rest: empty %s kB, converter %s kB, ratio %s\n' "${rss[empty]}" \
    "${rss[converter]}" "$(awk -v a="${rss[converter]}" -v b="${rss[empty]}" 'BEGIN {printf "%.2f", a / b}')"
