#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a bounded time on a copy of its seed corpus. Fails on any finding.
# Usage: fuzz/run.sh [seconds per fuzzer, default 60]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="$ROOT/build-fuzz"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEMO_FUZZ=ON -DVEMO_BUILD_TESTS=OFF -DVEMO_BUILD_BENCH=OFF -DVEMO_BUILD_APP=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target fuzz_all
status=0
for fuzzer in $(find "$BUILD/fuzz" -maxdepth 1 -type f -executable -name "fuzz_*" | sort); do
    name="$(basename "$fuzzer")"
    corpus="$(mktemp -d)"
    cp -r "$ROOT/fuzz/corpus/${name#fuzz_}/." "$corpus/"
    log="$(mktemp)"
    echo "== $name for ${SECONDS_EACH}s"
    if (cd "$(mktemp -d)" && "$fuzzer" -max_total_time="$SECONDS_EACH" -max_len=4096 "$corpus" \
            >"$log" 2>&1); then
        tail -n 2 "$log"
    else
        echo "$name found a fault:"
        tail -n 60 "$log"
        status=1
    fi
done
exit $status
