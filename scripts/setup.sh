#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that one purpose needs, only those missing (with sudo when not root).
#   scripts/setup.sh run    what building and starting the program needs (run.sh);
#   scripts/setup.sh test   that plus the tests, benchmarks, sanitizers, fuzzers and package checks
#                           (test.sh; the default).
# One dpkg-query call looks at every package, so a machine that has them all is done at once.
set -euo pipefail

# Building and starting the program.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev fonts-liberation)
# Everything else the checks use.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" make libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
               clang-format dpkg-dev desktop-file-utils clang libclang-rt-dev xdotool imagemagick
               lintian appstream g++-aarch64-linux-gnu qemu-user-static googletest
               librsvg2-bin x11-xserver-utils)

case "${1:-test}" in
    run) wanted=("${RUN_PACKAGES[@]}") ;;
    test) wanted=("${TEST_PACKAGES[@]}") ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

# Packages dpkg has never heard of print nothing here, so they count as missing too.
installed="$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
             awk '$1 == "ii" {print $2}')" || true
missing=()
for p in "${wanted[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
