#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Vemo3 as a web page on Debian: installs what is missing (scripts/setup.sh web), builds Qt
# for the browser once into a cache (scripts/web-qt.sh), then the program against it with Debian's
# emscripten. Leaves in build-web/site/ (or $WEB_BUILD_DIR/site/) a static site that any web
# server can serve: index.html, loader.js, vemo3.js, vemo3.wasm, the help files and the licences.
# With --test it also builds the tests and runs them: the core tests under node, and the page in
# headless Chromium.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${WEB_BUILD_DIR:-$ROOT/build-web}"
TESTS=OFF
[ "${1:-}" = --test ] && TESTS=ON

if [ "$TESTS" = ON ]; then
    "$ROOT/scripts/setup.sh" test
else
    "$ROOT/scripts/setup.sh" web
fi
source "$ROOT/scripts/emsdk.sh"
# Another Qt for the browser, a modified one say, can be named by its prefix in VEMO_WEB_QT.
QT="${VEMO_WEB_QT:-$("$ROOT/scripts/web-qt.sh")}"

# What the build makes carries the commit's time, never the clock's (the zip's entries, the
# resources' times that rcc records): two builds of one commit give the same bytes. Outside a git
# clone (the source tarball unpacked), SOURCE_DATE_EPOCH says it (scripts/reproducible.sh).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --pretty=%ct)"
    export SOURCE_DATE_EPOCH
fi
generator=()
[ -f "$BUILD/CMakeCache.txt" ] || generator=(-G Ninja)
# Test programs run under node; --no-experimental-fetch, or emscripten's loader would fetch() its
# .wasm by path.
cmake -S "$ROOT" -B "$BUILD" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$QT/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DVEMO_WERROR=ON -DVEMO_BUILD_BENCH=OFF \
    -DVEMO_BUILD_TESTS="$TESTS" -DVEMO_GTEST_SOURCE_DIR=/usr/src/googletest \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
echo "Built the site in $BUILD/site"
[ "$TESTS" = ON ] || exit 0

ctest --no-tests=error --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
