#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Qt that the Windows program links statically: Debian's own qt6-base source, the same
# version as the Linux build, cross-compiled with mingw-w64 into a cache outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vemo3/qt-<version>-<key>
# The key is a hash of the configure options, the toolchain file and the patches below, so a change
# to any of them builds a new Qt beside the old one; a second run with the cache in place only
# says where it is. Prints the prefix on standard output; the build's progress goes to standard
# error.
# Qt's source is unchanged but for the files in packaging/windows/qt-patches (applied in name order,
# none at present), so that anyone can rebuild and relink the program, as the LGPL asks.
# Needs scripts/setup.sh windows (the cross compiler, and the source lines for apt-get source).
# About half an hour on 2 cores and 1.2 GB of build tree; 88 MB stay in the cache.
set -euo pipefail
# Progress to standard error: standard output is for the prefix alone.
exec 3>&1 1>&2
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vemo3"
PATCHES="$ROOT/packaging/windows/qt-patches"
TOOLCHAIN="$ROOT/cmake/x86_64-w64-mingw32.cmake"

# The Qt of the host's tools (moc, rcc, uic run on the build machine): its upstream version.
HOST_VERSION="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
VERSION="${HOST_VERSION%%+*}"
VERSION="${VERSION%%-*}"

# A static release Qt with Core, Gui, Widgets, the Windows platform plugin and the test library,
# and nothing the program does not use: no network, SQL, OpenGL or printing, no ICU (code pages go
# through Windows itself), Qt's bundled zlib, PNG, PCRE2 and HarfBuzz; widgets and formats the
# program never shows are left out to shorten the build.
OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_pkg_config=OFF -DINPUT_opengl=no
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
    # Modules.
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF
    -DFEATURE_testlib=ON
    # Libraries and back ends.
    -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
    -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_style_windowsvista=OFF
    # With Direct2D off, DirectWrite 3 leaves the DirectWrite font database out of the build but
    # not out of the plugin's code: the link fails. GDI's font database is the default anyway.
    -DFEATURE_directwrite3=OFF
    # Debian's +dfsg source drops the Wintab headers, and mingw has none.
    -DFEATURE_tabletevent=OFF
    # One of Debian's patches would build this Android tool in every cross build.
    -DFEATURE_androiddeployqt=OFF
    # Parts of Gui and Widgets the program never uses.
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
    -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_wizard=OFF -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_columnview=OFF -DFEATURE_undoview=OFF
    -DFEATURE_keysequenceedit=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_inputdialog=OFF -DFEATURE_progressdialog=OFF
    -DFEATURE_errormessage=OFF -DFEATURE_toolbox=OFF -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_datawidgetmapper=OFF
)

KEY="$( (printf '%s\n' "$HOST_VERSION" "${OPTIONS[@]}"; cat "$TOOLCHAIN";
         [ -d "$PATCHES" ] && cat "$PATCHES"/*.patch 2>/dev/null || true) | sha256sum | cut -c1-12)"
PREFIX="$CACHE/qt-$VERSION-$KEY"
if [ -f "$PREFIX/.complete" ]; then
    echo "Qt $VERSION for Windows is in the cache: $PREFIX"
    echo "$PREFIX" >&3
    exit 0
fi

WORK="$CACHE/work-$KEY"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK"
start=$SECONDS
echo "== Qt $VERSION for Windows: source (apt-get source qt6-base=$HOST_VERSION)"
(cd "$WORK" && apt-get source -qq "qt6-base=$HOST_VERSION" >/dev/null 2>&1 ||
    { echo "apt-get source qt6-base failed: run scripts/setup.sh windows" >&2; exit 1; })
SOURCE="$(find "$WORK" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
if [ -d "$PATCHES" ]; then
    for patch in "$PATCHES"/*.patch; do
        [ -e "$patch" ] || continue
        echo "applying $(basename "$patch")"
        patch -d "$SOURCE" -p1 --forward --quiet <"$patch"
    done
fi

# Qt remembers the toolchain file it was built with, and the program's build loads it from there:
# a copy in the prefix outlives any clone.
mkdir -p "$PREFIX/lib/cmake"
cp "$TOOLCHAIN" "$PREFIX/lib/cmake/vemo3-mingw-toolchain.cmake"

echo "== Qt $VERSION for Windows: configure"
cmake -S "$SOURCE" -B "$WORK/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PREFIX/lib/cmake/vemo3-mingw-toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${OPTIONS[@]}" >"$WORK/configure.log" 2>&1 ||
    { tail -40 "$WORK/configure.log" >&2; exit 1; }
echo "== Qt $VERSION for Windows: build ($(nproc) jobs)"
cmake --build "$WORK/build" -j "$(nproc)"
cmake --install "$WORK/build" >/dev/null
touch "$PREFIX/.complete"
rm -rf "$WORK"
echo "Qt $VERSION for Windows built in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
echo "$PREFIX" >&3
