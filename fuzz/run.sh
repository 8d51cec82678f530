#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a bounded time on a copy of its seed corpus, as many at a time as there are cores.
# Fails on any finding.
# Each fuzzer's runs, and its runs per minute with the machine's load at the end, go to the log.
# Inputs are up to 4096 bytes long, or as long as the longest file of the fuzzer's corpus.
# Usage: fuzz/run.sh [seconds per fuzzer, default 60]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="$ROOT/build-fuzz"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEMO_FUZZ=ON -DVEMO_BUILD_TESTS=OFF -DVEMO_BUILD_BENCH=OFF -DVEMO_BUILD_APP=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target fuzz_all
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# fuzz FUZZER: runs it on a copy of its corpus; its report goes to $WORK/<name>/report, and its
# exit status is the run's (0 for no finding).
fuzz() {
    local fuzzer="$1" name runs seconds
    name="$(basename "$fuzzer")"
    local corpus="$WORK/$name/corpus" log="$WORK/$name/log" report="$WORK/$name/report"
    mkdir -p "$corpus" "$WORK/$name/run"
    cp -r "$ROOT/fuzz/corpus/${name#fuzz_}/." "$corpus/"
    echo "== $name for ${SECONDS_EACH}s" >"$report"
    if (cd "$WORK/$name/run" &&
        "$fuzzer" -max_total_time="$SECONDS_EACH" "$corpus" >"$log" 2>&1); then
        grep -E '^#[0-9]+[[:space:]]+DONE ' "$log" | tail -n 1 >>"$report" || true
        # libFuzzer's last line: "Done 1234567 runs in 60 second(s)".
        runs="$(sed -n 's/^Done \([0-9]*\) runs in [0-9]* s.*/\1/p' "$log")"
        seconds="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) s.*/\1/p' "$log")"
        if [ -z "$runs" ] || [ -z "$seconds" ]; then
            { echo "$name ended without its count of runs:"; tail -n 20 "$log"; } >>"$report"
            return 1
        fi
        echo "$name: $runs runs in $seconds s, $((runs * 60 / (seconds > 0 ? seconds : 1))) runs" \
            "per minute (load average $(cut -d ' ' -f 1 /proc/loadavg))" >>"$report"
    else
        { echo "$name found a fault:"; tail -n 60 "$log"; } >>"$report"
        return 1
    fi
}

# As many fuzzers at a time as there are cores, each a single process on its own core; the
# reports follow in the fuzzers' order.
mapfile -t fuzzers < <(find "$BUILD/fuzz" -maxdepth 1 -type f -executable -name "fuzz_*" | sort)
status=0
running=0
for fuzzer in "${fuzzers[@]}"; do
    if ((running >= $(nproc))); then
        wait -n || status=1
        running=$((running - 1))
    fi
    fuzz "$fuzzer" &
    running=$((running + 1))
done
while ((running > 0)); do
    wait -n || status=1
    running=$((running - 1))
done
for fuzzer in "${fuzzers[@]}"; do
    cat "$WORK/$(basename "$fuzzer")/report"
done
exit $status
