#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Qt that the Windows program links statically: Debian's own qt6-base source, the same
# version as the Linux build, cross-compiled with mingw-w64 into the cache (scripts/qt-static.sh):
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vemo3/qt-<version>-<key>
# The key covers the options below, the toolchain file and the patches; a second run with the
# cache in place only says where it is. Prints the prefix on standard output; the build's progress
# goes to standard error.
# Qt's source is unchanged but for the files in packaging/windows/qt-patches and packaging/qt-patches
# (shared with Qt for the browser), applied in name order: the Windows style and Qt Widgets
# building without the widgets left out below, and Qt without the C++ streams and locales; so
# that anyone can rebuild and relink the program, as the LGPL asks.
# Needs scripts/setup.sh windows (the cross compiler, and the source lines for apt-get source).
# About 15 minutes on 2 idle cores and 1.2 GB of build tree; 82 MB stay in the cache.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/qt-static.sh"
TOOLCHAIN="$ROOT/cmake/x86_64-w64-mingw32.cmake"

# A static release Qt with Core, Gui, Widgets, the Windows platform plugin, the Windows style and
# the test library, and nothing the program does not use: no network, SQL, OpenGL or printing, no
# ICU (code pages go through Windows itself), Qt's bundled zlib, PNG, PCRE2 and HarfBuzz; widgets
# and formats the program never shows are left out to shorten the build and the program.
QT_OPTIONS=(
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
    # The system's own look: the style that has the Windows theme draw each control.
    -DFEATURE_style_windowsvista=ON
    # Small code: optimised for size (-Os, where Release would take -O2 and -O3).
    -DFEATURE_optimize_size=ON
    # Parts that the program reaches through Qt's own code but never uses. Styles and the
    # accessibility layer know every kind of widget, so every kind would be linked in: item views,
    # combo boxes, tabs, tool buttons and bars, main windows, spin boxes, progress bars, splitters
    # and the like go. So do Fusion (on Windows the program has the system's style), style sheets,
    # What's This help, status tips, a tray icon, MIME types (2 MB of XML for type detection by
    # content) and the Persian and Islamic calendars.
    -DFEATURE_itemviews=OFF -DFEATURE_standarditemmodel=OFF -DFEATURE_filesystemmodel=OFF
    -DFEATURE_toolbutton=OFF -DFEATURE_tabbar=OFF -DFEATURE_tabwidget=OFF -DFEATURE_toolbar=OFF
    -DFEATURE_mainwindow=OFF -DFEATURE_menubar=OFF -DFEATURE_statusbar=OFF
    -DFEATURE_sizegrip=OFF -DFEATURE_spinbox=OFF -DFEATURE_progressbar=OFF
    -DFEATURE_splitter=OFF -DFEATURE_stackedwidget=OFF -DFEATURE_rubberband=OFF
    -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_style_fusion=OFF -DFEATURE_style_stylesheet=OFF -DFEATURE_whatsthis=OFF
    -DFEATURE_statustip=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_mimetype=OFF
    -DFEATURE_jalalicalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
    # With Direct2D off, DirectWrite 3 leaves the DirectWrite font database out of the build but
    # not out of the plugin's code: the link fails. GDI's font database is the default anyway.
    -DFEATURE_directwrite3=OFF
    # Debian's +dfsg source drops the Wintab headers, and mingw has none.
    -DFEATURE_tabletevent=OFF
    # One of Debian's patches would build this Android tool in every cross build.
    -DFEATURE_androiddeployqt=OFF
    "${QT_UNUSED_FEATURES[@]}"
)

QT_NAME=qt
QT_PATCHES="$ROOT/packaging/windows/qt-patches"
QT_KEY_FILES=("$TOOLCHAIN")
qt_static_prepare

# Qt remembers the toolchain file it was built with, and the program's build loads it from there:
# a copy in the prefix outlives any clone.
mkdir -p "$QT_PREFIX/lib/cmake"
cp "$TOOLCHAIN" "$QT_PREFIX/lib/cmake/vemo3-mingw-toolchain.cmake"

qt_static_build "$QT_PREFIX/lib/cmake/vemo3-mingw-toolchain.cmake"
