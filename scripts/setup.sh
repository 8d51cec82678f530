#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that one purpose needs, only those missing (with sudo when not root).
#   scripts/setup.sh run      what building and starting the program needs (run.sh);
#   scripts/setup.sh windows  what building Qt and the program for Windows needs, and the source
#                             lines of the machine's archive, for Qt's source (windows/build.sh);
#   scripts/setup.sh web      what building Qt and the program for the browser needs: Debian's
#                             emscripten and binaryen, and the source lines (scripts/web-build.sh);
#   scripts/setup.sh debian   what building the Debian packages in a clean system, testing them
#                             and comparing two builds needs (scripts/debian-build.sh), and a
#                             subordinate id range for root, with which sbuild runs as root;
#   scripts/setup.sh arm64    the arm64 architecture with its Qt and test libraries, and the cross
#                             compilers and qemu for the other CPUs (scripts/cross-test.sh);
#   scripts/setup.sh test     all of the above plus the tests, benchmarks, sanitizers, fuzzers,
#                             package checks, wine and Chromium (test.sh; the default).
# One dpkg-query call looks at every package, so a machine that has them all is done at once.
set -euo pipefail

# Building and starting the program.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev fonts-liberation)
# The cross compiler for Windows (its posix flavour: the win32 one has no std::thread), the
# installer builder, and what unpacks Debian's Qt source.
WINDOWS_PACKAGES=("${RUN_PACKAGES[@]}" g++-mingw-w64-x86-64-posix nsis dpkg-dev xz-utils)
# Debian's emscripten with the optimiser it uses, what unpacks Debian's Qt source, and fontTools,
# which cuts the fonts the page brings down to the program's characters.
WEB_PACKAGES=("${RUN_PACKAGES[@]}" emscripten binaryen dpkg-dev xz-utils python3-fonttools)
# The whole program for 64-bit ARM against Debian's multiarch Qt, run under qemu; the core also for
# 32-bit x86, 32-bit ARM and big-endian s390x. The arm64 program runs on a virtual display through
# the xcb plugin, driven with xdotool and read back with xclip; its package gets its dependencies
# from dpkg-shlibdeps (dpkg-dev) and is checked as the amd64 one is.
ARM64_PACKAGES=("${RUN_PACKAGES[@]}" g++-aarch64-linux-gnu qemu-user-static googletest
                qt6-base-dev:arm64 qt6-qpa-plugins:arm64 libgtest-dev:arm64 libgmock-dev:arm64
                g++-i686-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu
                dpkg-dev file xvfb xauth xdotool xclip imagemagick lintian appstream
                desktop-file-utils)
# Debian's own tools: the package build in a throwaway system of its own (sbuild, mmdebstrap in
# a user namespace), its lint and its installed-package tests, and the second build with what it
# varies (reprotest, faketime, disorderfs) and the report of any difference (diffoscope).
DEBIAN_PACKAGES=(sbuild mmdebstrap uidmap debhelper dpkg-dev lintian autopkgtest reprotest
                 diffoscope-minimal disorderfs faketime zstd locales)
# Everything else the checks use, wine and Xvfb for the Windows build's tests and Chromium for the
# web page's among them.
TEST_PACKAGES=("${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${ARM64_PACKAGES[@]}"
               "${DEBIAN_PACKAGES[@]}" make libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
               clang-format desktop-file-utils clang libclang-rt-dev xdotool imagemagick
               lintian appstream g++-aarch64-linux-gnu qemu-user-static googletest
               librsvg2-bin x11-xserver-utils wine wine64 fonts-wine fonts-dejavu-core xclip
               chromium python3-websocket x11-xkb-utils)

case "${1:-test}" in
    run) wanted=("${RUN_PACKAGES[@]}") ;;
    windows) wanted=("${WINDOWS_PACKAGES[@]}") ;;
    web) wanted=("${WEB_PACKAGES[@]}") ;;
    debian) wanted=("${DEBIAN_PACKAGES[@]}") ;;
    arm64) wanted=("${ARM64_PACKAGES[@]}") ;;
    test) wanted=("${TEST_PACKAGES[@]}") ;;
    *) echo "usage: $0 [run|windows|web|debian|arm64|test]" >&2; exit 2 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
updated=""

# Qt for Windows is built from Debian's own Qt source, which apt-get source fetches from the
# source lines of the archive the machine already uses. When the machine has none, they are added
# in a file of their own, one for each binary line.
if [ "${1:-test}" != run ] && ! apt-get indextargets --format '$(CREATED_BY)' | grep -qx Sources; then
    list=/etc/apt/sources.list.d/vemo3-deb-src
    echo "Adding the source lines of the machine's archive ($list.*)"
    if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
        # deb822 stanzas: the same stanza with Types: deb-src.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[ \t]*([^\n]*[ \t])?deb([ \t\n]|$)/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
            /etc/apt/sources.list.d/*.sources | $SUDO tee "$list.sources" >/dev/null
    fi
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
            $SUDO tee "$list.list" >/dev/null
    fi
    $SUDO apt-get update -qq
    updated=1
fi

# The arm64 packages install beside the machine's own (multiarch): dpkg must know the architecture.
if [[ " ${wanted[*]} " == *:arm64* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "Adding the arm64 architecture"
    $SUDO dpkg --add-architecture arm64
    $SUDO apt-get update -qq
    updated=1
fi

# Packages dpkg has never heard of print nothing here, so they count as missing too.
# A name with an architecture (qt6-base-dev:arm64) is matched with it, one without by name alone.
installed="$(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Architecture}\n' "${wanted[@]}" \
                 2>/dev/null | awk '$1 == "ii" {print $2; print $2 ":" $3}')" || true
missing=()
for p in "${wanted[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    [ -n "$updated" ] || $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# sbuild and autopkgtest run their systems in a user namespace; as root they too need a range of
# subordinate ids to map its users to. Root's range must be its own: one that overlaps another
# account's (Debian gives the first user 100000:65536) lets that user's containers own the files
# of root's. A range root has is kept while it is its own (sbuild sessions under way map with it);
# otherwise root gets one above the pool that useradd hands out (SUB_UID_MAX, SUB_GID_MAX), clear
# of every range given. Prints the range root is to have, or nothing when its own may stay.
# root_range SUBUID SUBGID
root_range() {
    local pool_max
    pool_max="$(awk '$1 ~ /^SUB_[UG]ID_MAX$/ && $2 > max { max = $2 } END { print max + 0 }'                     /etc/login.defs 2>/dev/null || echo 0)"
    awk -F: -v pool_max="$((pool_max > 600100000 ? pool_max : 600100000))" -v count=65536 '
        NF < 3 { next }
        { file = FILENAME == ARGV[1] ? 1 : 2 }
        $1 == "root" || $1 == "0" { start[file] = $2; size[file] = $3; next }
        { n++; other_file[n] = file; other_start[n] = $2; other_size[n] = $3 }
        END {
            own = (1 in start) && (2 in start)
            for (i = 1; i <= n && own; i++) {
                f = other_file[i]
                if (start[f] < other_start[i] + other_size[i] &&
                    other_start[i] < start[f] + size[f])
                    own = 0
            }
            if (own) exit
            first = pool_max + 1
            do {
                moved = 0
                for (i = 1; i <= n; i++)
                    if (first < other_start[i] + other_size[i] && other_start[i] < first + count) {
                        first = other_start[i] + other_size[i]
                        moved = 1
                    }
            } while (moved)
            print first ":" count
        }' "$1" "$2"
}
if [[ " ${wanted[*]} " == *" sbuild "* ]] && [ "$(id -u)" -eq 0 ]; then
    touch /etc/subuid /etc/subgid
    range="$(root_range /etc/subuid /etc/subgid)"
    if [ -n "$range" ]; then
        echo "Giving root the subordinate ids $range (/etc/subuid, /etc/subgid)"
        for file in /etc/subuid /etc/subgid; do
            sed -i -E '/^(root|0):/d' "$file"
            echo "root:$range" >>"$file"
        done
    fi
fi

# The second build of the reproducibility check runs in the Russian locale: it must be there.
if [[ " ${wanted[*]} " == *" reprotest "* ]] && ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
    echo "Generating the locale ru_RU.UTF-8"
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi
