#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Vemo3 as a web page on Debian: installs what is missing (scripts/setup.sh web), builds Qt
# for the browser once into a cache (scripts/web-qt.sh), then the program against it with Debian's
# emscripten. Leaves in build-web/site/ (or $WEB_BUILD_DIR/site/) a static site that any web
# server can serve: index.html, loader.js, page.css, the service worker and the manifest with its
# icons, vemo3.js, vemo3.wasm, the help files and the licences.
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

source "$ROOT/scripts/dated-build.sh"
generator=()
[ -f "$BUILD/CMakeCache.txt" ] || generator=(-G Ninja)
# Test programs run under node; --no-experimental-fetch, or emscripten's loader would fetch() its
# .wasm by path.
cmake -S "$ROOT" -B "$BUILD" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$QT/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DVEMO_WERROR=ON -DVEMO_BUILD_BENCH=OFF \
    -DVEMO_BUILD_TESTS="$TESTS" -DVEMO_GTEST_SOURCE_DIR=/usr/src/googletest \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
dated_build "$BUILD"
echo "Built the site in $BUILD/site"
[ "$TESTS" = ON ] || exit 0

ctest --no-tests=error --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
