#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Qt-free core (number text, conversions, settings file) and its tests for 64-bit ARM
# with Debian's cross compiler and runs them under qemu-user: every table and the exact model must
# pass there as on x86-64, bit for bit and character for character. There long double is the
# 113-bit quad format, so the comparisons with the x87 itself are skipped.
# Usage: scripts/cross-test.sh [--bench]   (--bench also times the number-text benchmark)
# Needs g++-aarch64-linux-gnu, qemu-user-static and googletest (scripts/setup.sh installs them).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CROSS_BUILD_DIR:-$ROOT/build-aarch64}"
GTEST_SOURCES=/usr/src/googletest

for tool in aarch64-linux-gnu-g++ qemu-aarch64-static; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
[ -f "$GTEST_SOURCES/CMakeLists.txt" ] || { echo "$GTEST_SOURCES is missing" >&2; exit 1; }

targets=(core_tests)
[ "${1:-}" = "--bench" ] && targets+=(number_text_bench)

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMO_CORE_ONLY=ON -DVEMO_WERROR=ON \
    -DVEMO_GTEST_SOURCE_DIR="$GTEST_SOURCES" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"

if [ "${1:-}" = "--bench" ]; then
    echo "== number-text benchmark under qemu"
    qemu-aarch64-static -L /usr/aarch64-linux-gnu "$BUILD/bench/number_text_bench"
fi
