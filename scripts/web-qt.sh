#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Qt that the web page links statically: Debian's own qt6-base source, the same version
# as the Linux build, compiled to WebAssembly with Debian's emscripten into the cache
# (scripts/qt-static.sh):
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vemo3/qt-wasm-<version>-<key>
# The key covers the options below, the emscripten version and the patches; a second run with the
# cache in place only says where it is. Prints the prefix on standard output; the build's progress
# goes to standard error.
# Qt's source is unchanged but for the files in packaging/web/qt-patches and packaging/qt-patches
# (shared with Qt for Windows), applied in name order (two fonts the page never shows left out; a
# missing include), so that anyone can rebuild and relink the page, as the LGPL asks.
# Needs scripts/setup.sh web (emscripten, and the source lines for apt-get source).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/qt-static.sh"
source "$ROOT/scripts/emsdk.sh"

# A static release Qt for the browser, optimised for size, with Core, Gui, Widgets, the wasm
# platform plugin (it draws through WebGL, so OpenGL stays) and the test library, and nothing the
# program does not use: no network, SQL, printing, threads or ICU (code pages go through the C
# library's iconv), Qt's bundled zlib, PNG, PCRE2 and HarfBuzz.
QT_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_pkg_config=OFF -DFEATURE_thread=OFF
    # Modules.
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=ON
    # Libraries.
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    "${QT_UNUSED_FEATURES[@]}"
    # More that the program never reaches, left out for a smaller download: style sheets, item
    # views (and the completer and combo box built on them), gestures, menu effects, session
    # management, the image formats other than PNG and XPM, and the copy of the MIME database
    # built into Qt Core (a third of a megabyte gzipped; the program names no file types, and the
    # clipboard and drag and drop carry their data by type name, which needs no database: the
    # MIME classes stay).
    -DFEATURE_style_stylesheet=OFF -DFEATURE_itemviews=OFF
    -DFEATURE_gestures=OFF -DFEATURE_effects=OFF -DFEATURE_sessionmanager=OFF
    -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_mimetype_database=OFF
)

QT_NAME=qt-wasm
QT_PATCHES="$ROOT/packaging/web/qt-patches"
QT_KEY_FILES=("$EMSDK/upstream/emscripten/emscripten-version.txt")
qt_static_prepare

qt_static_build "$EMSDK/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
