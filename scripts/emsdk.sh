#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's emscripten as an emsdk folder, which Qt's CMake files look for (sourced by web-qt.sh
# and web-build.sh): "$EMSDK/.emscripten" names the emscripten root inside it, and
# upstream/emscripten/ holds links to Debian's emscripten and its em* commands. Exports EMSDK.
EMSDK="${XDG_CACHE_HOME:-$HOME/.cache}/vemo3/emsdk"
if [ ! -x "$EMSDK/upstream/emscripten/emcc" ]; then
    mkdir -p "$EMSDK/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$EMSDK/.emscripten"
    for entry in /usr/share/emscripten/*; do
        ln -sfn "$entry" "$EMSDK/upstream/emscripten/$(basename "$entry")"
    done
    for tool in /usr/bin/em*; do
        ln -sfn "$tool" "$EMSDK/upstream/emscripten/$(basename "$tool")"
    done
fi
export EMSDK
# Every emcc call starts Python: the system's own, not a slower shim first on PATH. The compiler's
# JavaScript step needs Debian's node modules (acorn) whatever node is on PATH.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs
