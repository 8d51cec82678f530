#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a bounded time on a copy of its seed corpus, one after the other. Fails on any finding.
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
status=0
for fuzzer in $(find "$BUILD/fuzz" -maxdepth 1 -type f -executable -name "fuzz_*" | sort); do
    name="$(basename "$fuzzer")"
    corpus="$WORK/$name/corpus"
    mkdir -p "$corpus" "$WORK/$name/run"
    cp -r "$ROOT/fuzz/corpus/${name#fuzz_}/." "$corpus/"
    log="$WORK/$name/log"
    echo "== $name for ${SECONDS_EACH}s"
    if (cd "$WORK/$name/run" &&
        "$fuzzer" -max_total_time="$SECONDS_EACH" "$corpus" >"$log" 2>&1); then
        grep -E '^#[0-9]+[[:space:]]+DONE ' "$log" | tail -n 1 || true
        # libFuzzer's last line: "Done 1234567 runs in 60 second(s)".
        runs="$(sed -n 's/^Done \([0-9]*\) runs in [0-9]* s.*/\1/p' "$log")"
        seconds="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) s.*/\1/p' "$log")"
        if [ -z "$runs" ] || [ -z "$seconds" ]; then
            echo "$name ended without its count of runs:"
            tail -n 20 "$log"
            status=1
            continue
        fi
        echo "$name: $runs runs in $seconds s, $((runs * 60 / (seconds > 0 ? seconds : 1))) runs" \
            "per minute (load average $(cut -d ' ' -f 1 /proc/loadavg))"
    else
        echo "$name found a fault:"
        tail -n 60 "$log"
        status=1
    fi
done
exit $status
