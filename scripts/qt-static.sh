#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the static Qt builds for other systems share (sourced by windows-qt.sh and web-qt.sh):
# Debian's own qt6-base source, the same version as the Linux build, unchanged but for a folder of
# patches, built once into a cache outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vemo3/<name>-<version>-<key>
# The key is a hash of the build's options, the patches and whatever else the caller names, so a
# change to any of them builds a new Qt beside the old one. A caller sets ROOT, QT_NAME,
# QT_OPTIONS, QT_PATCHES (its own folder of patches) and QT_KEY_FILES, calls qt_static_prepare,
# and then qt_static_build with its toolchain file.
# Progress goes to standard error: standard output is for the prefix alone.
exec 3>&1 1>&2
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vemo3"

# The Qt of the host's tools (moc, rcc, uic run on the build machine) and its upstream version.
QT_HOST_VERSION="$(dpkg-query -W -f='${Version}' qt6-base-dev:"$(dpkg --print-architecture)")"
QT_VERSION="${QT_HOST_VERSION%%+*}"
QT_VERSION="${QT_VERSION%%-*}"

# Parts of Gui and Widgets the program never uses, left out of every static Qt: smaller programs
# and a shorter build.
QT_UNUSED_FEATURES=(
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

# The patches to apply, in the order of their names: the ones that both builds need
# (packaging/qt-patches) and the build's own (QT_PATCHES).
qt_static_patches() {
    local patch
    for patch in "$ROOT/packaging/qt-patches"/*.patch "$QT_PATCHES"/*.patch; do
        if [ -e "$patch" ]; then
            printf '%s\t%s\n' "$(basename "$patch")" "$patch"
        fi
    done | LC_ALL=C sort | cut -f2
}

# Sets QT_PREFIX; exits with the prefix printed when the cache has it. Otherwise fetches the source
# into a new work folder (QT_WORK, QT_SOURCE) and applies the patches.
qt_static_prepare() {
    local key patches
    patches="$(qt_static_patches)"
    key="$( (printf '%s\n' "$QT_HOST_VERSION" "${QT_OPTIONS[@]}"; cat "${QT_KEY_FILES[@]}"
             [ -z "$patches" ] || xargs -d '\n' cat <<<"$patches") | sha256sum | cut -c1-12)"
    QT_PREFIX="$CACHE/$QT_NAME-$QT_VERSION-$key"
    if [ -f "$QT_PREFIX/.complete" ]; then
        echo "$QT_NAME $QT_VERSION is in the cache: $QT_PREFIX"
        echo "$QT_PREFIX" >&3
        exit 0
    fi
    QT_WORK="$CACHE/work-$QT_NAME-$key"
    rm -rf "$QT_WORK" "$QT_PREFIX"
    mkdir -p "$QT_WORK" "$QT_PREFIX"
    QT_START=$SECONDS
    echo "== $QT_NAME $QT_VERSION: source (apt-get source qt6-base=$QT_HOST_VERSION)"
    (cd "$QT_WORK" && apt-get source -qq "qt6-base=$QT_HOST_VERSION" >/dev/null 2>&1) ||
        { echo "apt-get source qt6-base failed: run scripts/setup.sh" >&2; exit 1; }
    QT_SOURCE="$(find "$QT_WORK" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
    local patch
    while read -r patch; do
        echo "applying $(basename "$patch")"
        patch -d "$QT_SOURCE" -p1 --forward --quiet <"$patch"
    done <<<"$patches"
}

# Configures the prepared source with the toolchain file given (any further arguments go to CMake
# too), builds and installs it, marks the prefix complete and prints it.
qt_static_build() {
    local toolchain="$1"
    shift
    echo "== $QT_NAME $QT_VERSION: configure"
    cmake -S "$QT_SOURCE" -B "$QT_WORK/build" -G Ninja "$@" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${QT_OPTIONS[@]}" >"$QT_WORK/configure.log" 2>&1 ||
        { tail -40 "$QT_WORK/configure.log" >&2; exit 1; }
    qt_static_done
}

qt_static_done() {
    echo "== $QT_NAME $QT_VERSION: build ($(nproc) jobs)"
    cmake --build "$QT_WORK/build" -j "$(nproc)"
    cmake --install "$QT_WORK/build" >/dev/null
    touch "$QT_PREFIX/.complete"
    rm -rf "$QT_WORK"
    echo "$QT_NAME $QT_VERSION built in $(((SECONDS - QT_START) / 60)) min $(((SECONDS - QT_START) % 60)) s"
    echo "$QT_PREFIX" >&3
}
