#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Vemo3 for Windows on Debian: installs what is missing (scripts/setup.sh windows), builds
# Qt for Windows once into a cache (scripts/windows-qt.sh), then the program against it. Leaves in
# build-windows/ (or $WINDOWS_BUILD_DIR):
#   vemo3.exe                      the program, linked statically (no DLL beyond Windows' own);
#   Vemo3-<version>-setup.exe      the installer, per user, no administrator rights;
#   Vemo3-<version>-windows.zip    the same files for a folder of one's own.
# With --test it also builds the tests and runs them under wine on a virtual display: the core
# and window tests, the real program driven by mouse and keyboard, and the installer.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
TESTS=OFF
[ "${1:-}" = --test ] && TESTS=ON

if [ "$TESTS" = ON ]; then
    "$ROOT/scripts/setup.sh" test
else
    "$ROOT/scripts/setup.sh" windows
fi
# Another Qt for Windows, a modified one say, can be named by its prefix in VEMO_WINDOWS_QT.
QT="${VEMO_WINDOWS_QT:-$("$ROOT/scripts/windows-qt.sh")}"

# Wine runs the test programs, in a prefix of the build's own:
#   WINEPREFIX=build-windows/wine ctest --test-dir build-windows   runs them again.
WINE_PREFIX="$BUILD/wine"
source "$ROOT/scripts/dated-build.sh"
generator=()
[ -f "$BUILD/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$ROOT" -B "$BUILD" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$QT/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVEMO_WERROR=ON -DVEMO_BUILD_BENCH=ON \
    -DVEMO_BUILD_TESTS="$TESTS" -DVEMO_GTEST_SOURCE_DIR=/usr/src/googletest \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
dated_build "$BUILD"
echo "Built $BUILD/vemo3.exe and, for delivery, $(cd "$BUILD" && ls Vemo3-*-setup.exe Vemo3-*.zip | tr '\n' ' ')"
[ "$TESTS" = ON ] || exit 0

export WINEPREFIX="$WINE_PREFIX" WINEDEBUG=-all
# The Windows programs run on Windows' own platform plugin, whatever the Linux tests chose.
unset QT_QPA_PLATFORM
# The keyboard of the program's users: the Russian layout, with the US one as the second, as
# Russian keyboards have both. Wine takes the layout over from the X server at each start.
# -noreset keeps it while no program is connected. The prefix is prepared on the same display:
# wine's services, which a new server starts with it, keep the display they found, and windows
# of programs started soon after a start without one never become active. The server stays
# through the tests (wine-prefix.sh), and is ended with them, its services with it, whether they
# pass or not: left, it would outlive the run and its display.
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" sh -c \
    'trap "wineserver -k 2>/dev/null" EXIT
     setxkbmap -layout ru,us && "$1/scripts/wine-prefix.sh" "$WINEPREFIX" &&
     ctest --no-tests=error --test-dir "$2" --output-on-failure -j "$3"' \
    sh "$ROOT" "$BUILD" "$(nproc)"
