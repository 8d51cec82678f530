#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian 12 (bookworm) systems that the package is built and tested in, once, with
# mmdebstrap from the archive the machine's apt already uses, and keeps them as tarballs in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vemo3/chroot-bookworm-<kind>-<key>.tar.zst
# and prints the path of the one asked for:
#   build  what sbuild builds in: the build-essential set and the package's build dependencies,
#          for amd64 and, with the cross compiler, for arm64 (apt-get build-dep on debian/control);
#   repro  the build system with what the second build of the reproducibility check varies by:
#          faketime, disorderfs and every locale, installed into a copy of it;
#   test   a bare system with apt, in which autopkgtest installs the package and the tests'
#          dependencies, so that nothing else can stand in for a missing one.
# The key is a hash of the build dependencies, of how each system is made and of the archive:
# a change to the build dependencies makes new ones beside the old. Each is written under a name
# of its own, checked, and only then takes its name.
# Usage: scripts/debian-chroot.sh build|repro|test
# Progress goes to standard error: standard output is for the path alone.
set -euo pipefail
exec 3>&1 1>&2
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vemo3"
kind="${1:-}"
case "$kind" in
    build | repro | test) ;;
    *) echo "usage: $0 build|repro|test" >&2; exit 2 ;;
esac

# The Debian archive of the machine's own apt configuration, as sources lines: the release, its
# updates and its security updates, main only. Other repositories the machine may use stay out.
# (grep finding nothing is the case the message below is for, not an error of the pipe.)
sources="$(apt-get indextargets --format 'deb $(REPO_URI) $(RELEASE) $(COMPONENT)' \
               'Created-By: Packages' 'Origin: Debian' | { grep -E ' bookworm(-[a-z]+)? main$' || true; } |
               LC_ALL=C sort -u)"
[ -n "$sources" ] || { echo "the machine's apt knows no Debian 12 archive" >&2; exit 1; }

mkdir -p "$CACHE"
# Each system's name holds a hash of all that goes into it: the build dependencies, the archive
# and the way it is made (but the clone's own path).
tarball() {
    local key
    key="$( (sed -n '/^Build-Depends/,/^[A-Z]/p' "$ROOT/debian/control"; echo "$sources"
            printf '%s\n' "${@:2}") |
           sed "s|$ROOT|ROOT|g" | sha256sum | cut -c1-12)"
    echo "$CACHE/chroot-bookworm-$1-$key.tar.zst"
}

# Each system is written under a name of its own in the cache, read back whole, and only then
# given its name: an interrupted run leaves nothing half-made, and two runs never write one file.
# What an interrupted run was making goes after a day.
making=""
trap '[ -z "$making" ] || rm -rf --one-file-system "$making"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
begin() {
    making="$(mktemp -d "$CACHE/.making-$1.XXXXXX")"
}
finish() {
    local name="$1" out="$2" start="$3"
    tar -tf "$making/system.tar.zst" >/dev/null ||
        { echo "the $name system's tarball does not read back" >&2; exit 1; }
    mv "$making/system.tar.zst" "$out"
    rm -rf --one-file-system "$making"
    making=""
    find "$CACHE" -maxdepth 1 -name ".making-*" -mmin +1440 -exec rm -rf --one-file-system {} +
    echo "the $name system made in $((SECONDS - start)) s"
}

# One mmdebstrap call per kind.
make_chroot() {
    local name="$1" start="$SECONDS"
    shift
    local out
    out="$(tarball "$name" "$@")"
    [ -f "$out" ] && return 0
    echo "== the $name system (mmdebstrap, into $out)"
    begin "$name"
    mmdebstrap --quiet --skip=output/mknod "$@" bookworm "$making/system.tar.zst" - <<<"$sources"
    finish "$name" "$out" "$start"
}

# The build dependencies as sbuild resolves them, from the package's own control file: the
# native ones, then the cross ones for arm64 (the cross and nocheck profiles); and what sbuild adds
# to every package's: fakeroot, and for a cross build the cross compiler with the C and C++
# libraries of the target. With them all there, a build needs no network.
build_hooks=(
    --variant=buildd --architectures=amd64,arm64
    --include=fakeroot,crossbuild-essential-arm64,libc6-dev:arm64,libstdc++-12-dev:arm64
    --customize-hook='mkdir -p "$1/tmp/vemo3/debian"'
    --customize-hook="copy-in $ROOT/debian/control $ROOT/debian/changelog /tmp/vemo3/debian"
    --customize-hook='chroot "$1" apt-get build-dep -y -qq ./tmp/vemo3 >/dev/null'
    --customize-hook='chroot "$1" apt-get build-dep -y -qq -a arm64 -P cross,nocheck ./tmp/vemo3 >/dev/null'
    --customize-hook='rm -rf "$1/tmp/vemo3"'
)

# The build system with more packages, installed by its own apt from the same archive.
REPRO_PACKAGES=(faketime disorderfs locales-all)
derive_chroot() {
    local name="$1" from="$2" start="$SECONDS"
    local out
    out="$(tarball "$name" "${build_hooks[@]}" "${REPRO_PACKAGES[@]}")"
    [ -f "$out" ] && return 0
    echo "== the $name system (the build system with ${REPRO_PACKAGES[*]}, into $out)"
    begin "$name"
    dir="$making/root"
    mkdir "$dir"
    tar -C "$dir" -xf "$from"
    [ -e "$dir/etc/resolv.conf" ] || cp /etc/resolv.conf "$dir/etc/resolv.conf"
    # Its own mount namespace: /proc goes away with it.
    unshare --mount --propagation private -- sh -ec '
        root="$1"
        shift
        mount -t proc proc "$root/proc"
        chroot "$root" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq \
            --no-install-recommends "$@" >/dev/null
        chroot "$root" apt-get clean' sh "$dir" "${REPRO_PACKAGES[@]}"
    rm -rf "$dir"/var/lib/apt/lists/*
    tar -C "$dir" --numeric-owner --sort=name -c . | zstd -q -T0 >"$making/system.tar.zst"
    rm -rf --one-file-system "$dir"
    finish "$name" "$out" "$start"
}

case "$kind" in
    build)
        make_chroot build "${build_hooks[@]}"
        tarball build "${build_hooks[@]}" >&3
        ;;
    repro)
        make_chroot build "${build_hooks[@]}"
        derive_chroot repro "$(tarball build "${build_hooks[@]}")"
        tarball repro "${build_hooks[@]}" "${REPRO_PACKAGES[@]}" >&3
        ;;
    test)
        make_chroot test --variant=apt
        tarball test --variant=apt >&3
        ;;
esac
