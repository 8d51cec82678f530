#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Vemo3 on other CPUs, with Debian's cross compilers, its tests run under qemu-user:
#   arm64  the whole program and its tests, against Debian's multiarch Qt, into build-aarch64/:
#          the core tables and the exact model, the window and scale tests (Qt's offscreen
#          platform) and the real program driven on a virtual display (the arm64 package is
#          sbuild's cross build, scripts/debian-build.sh);
#   i386   the Qt-free core and its tests, into build-i686/: 32-bit, no 128-bit integer, the x87
#          (run natively where the kernel runs 32-bit x86 programs);
#   armhf  the same into build-armhf/: 32-bit ARM, where long double is double;
#   s390x  the same into build-s390x/: big-endian.
# Every table and the exact model must pass on each as on x86-64, bit for bit and character for
# character; the comparisons with the x87 itself skip where long double is another format. The
# checks of the sources run in the native build only.
# Usage: scripts/cross-test.sh [--bench] [arm64|i386|armhf|s390x]...   (all four by default;
#        --bench also times the number-text benchmark on arm64)
# Installs what is missing first (scripts/setup.sh arm64). The arm64 tests run while the others
# build, and their log follows the others'.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"

bench=OFF
cpus=()
for arg in "$@"; do
    case "$arg" in
        --bench) bench=ON ;;
        arm64 | i386 | armhf | s390x) cpus+=("$arg") ;;
        *) echo "usage: $0 [--bench] [arm64|i386|armhf|s390x]..." >&2; exit 2 ;;
    esac
done
((${#cpus[@]})) || cpus=(arm64 i386 armhf s390x)
"$ROOT/scripts/setup.sh" arm64

declare -A TRIPLE=([arm64]=aarch64-linux-gnu [i386]=i686-linux-gnu [armhf]=arm-linux-gnueabihf
                   [s390x]=s390x-linux-gnu)
declare -A FOLDER=([arm64]=build-aarch64 [i386]=build-i686 [armhf]=build-armhf
                   [s390x]=build-s390x)

# Configures and builds one CPU's folder; the options choose what it holds. Optimised as the
# native build (-O2) but without its debug information, which takes a fifth of the compile time
# here and which the package strips anyway.
build() {
    local cpu="$1" start="$SECONDS"
    shift
    local dir="$ROOT/${FOLDER[$cpu]}" generator=()
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S "$ROOT" -B "$dir" "${generator[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/${TRIPLE[$cpu]}.cmake" \
        -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DVEMO_WERROR=ON \
        -DVEMO_BUILD_TESTS=ON "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
    echo "$cpu built in $((SECONDS - start)) s"
}

arm64_tests=""
arm64_log=""
# Runs on every exit and leaves its status alone: under set -e a failing last command here would
# turn a passing run into a failing one.
cleanup() {
    if [ -n "$arm64_tests" ]; then
        kill -- -"$arm64_tests" 2>/dev/null || true
    fi
    if [ -n "$arm64_log" ]; then
        rm -f "$arm64_log"
    fi
}
trap cleanup EXIT

for cpu in "${cpus[@]}"; do
    if [ "$cpu" = arm64 ]; then
        echo "== arm64: the program and its tests (${FOLDER[arm64]}/)"
        # GoogleTest and Qt from the arm64 packages.
        build arm64 -DVEMO_CORE_ONLY=OFF -DVEMO_BUILD_BENCH="$bench" -DVEMO_GTEST_SOURCE_DIR=
        arm64_log="$(mktemp)"
        # A session of their own, so that they can be ended together with what they started.
        setsid ctest --no-tests=error --test-dir "$ROOT/${FOLDER[arm64]}" --output-on-failure \
            -j "$JOBS" >"$arm64_log" 2>&1 &
        arm64_tests=$!
        arm64_start="$SECONDS"
    else
        echo "== $cpu: the core and its tests (${FOLDER[$cpu]}/)"
        # No GoogleTest package for this CPU here: built from Debian's googletest sources.
        build "$cpu" -DVEMO_CORE_ONLY=ON -DVEMO_BUILD_BENCH=OFF \
            -DVEMO_GTEST_SOURCE_DIR=/usr/src/googletest
        ctest --no-tests=error --test-dir "$ROOT/${FOLDER[$cpu]}" --output-on-failure -j "$JOBS"
    fi
done

if [ -n "$arm64_tests" ]; then
    echo "== arm64 tests under qemu"
    status=0
    wait "$arm64_tests" || status=$?
    arm64_tests=""
    cat "$arm64_log"
    echo "arm64 tests: $((SECONDS - arm64_start)) s"
    [ "$status" -eq 0 ] || exit "$status"
    if [ "$bench" = ON ]; then
        echo "== number-text benchmark on arm64 under qemu"
        qemu-aarch64-static "$ROOT/${FOLDER[arm64]}/bench/number_text_bench"
    fi
fi
echo "other CPUs: $SECONDS s"
