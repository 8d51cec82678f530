#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program alone (with its help files and a default USAN.dat
# beside it) and starts it from the build folder. Tests, benchmarks and fuzzers are test.sh's.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (DISPLAY is not set). Start the converter from a desktop session," >&2
    echo "or under a virtual one: xvfb-run ./run.sh" >&2
    exit 1
fi
"$ROOT/scripts/setup.sh" run
# A folder configured before (by this script or by test.sh) is left as it is: the build step
# configures again by itself when a CMakeLists.txt changed. Ninja, since it finds in a tenth of a
# second that nothing needs building, where make takes seconds.
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DVEMO_BUILD_TESTS=OFF -DVEMO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" --target vemo3 -j "$(nproc)"
cd "$BUILD_DIR"
exec ./vemo3
