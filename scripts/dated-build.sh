#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The commit's time for what a build makes, never the clock's (sourced by windows-build.sh and
# web-build.sh): the program's PE time stamp, the resources' times that rcc records, the zips'
# entries. Two builds of one commit give the same bytes. Outside a git clone (the source tarball
# unpacked), SOURCE_DATE_EPOCH says it (scripts/reproducible.sh).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --pretty=%ct)"
    export SOURCE_DATE_EPOCH
fi

# dated_build FOLDER: builds the configured FOLDER. Where nothing else changed, a build keeps
# files that carry an earlier commit's time (a program not linked again, resources not compiled
# again), so the folder records the time that all its files carry, and only while they do: a
# release (VEMO_RELEASE set, by scripts/release.sh) builds a folder of mixed or other times afresh.
dated_build() {
    local folder="$1" stamp="$1/source-date-epoch" clean=() whole=""
    # Ninja's log appears with the folder's first build: without it, everything is built now.
    [ -f "$folder/.ninja_log" ] || whole=1
    if [ "$(cat "$stamp" 2>/dev/null)" != "${SOURCE_DATE_EPOCH:-}" ]; then
        rm -f "$stamp"
        if [ -n "${VEMO_RELEASE:-}" ] && [ -z "$whole" ]; then
            clean=(--clean-first)
            whole=1
        fi
    fi
    cmake --build "$folder" -j "$(nproc)" "${clean[@]}"
    if [ -n "$whole" ] && [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        echo "$SOURCE_DATE_EPOCH" >"$stamp"
    fi
}
