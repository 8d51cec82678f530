#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the clean Debian systems that the package is built and tested in, with mmdebstrap from the
# archive the machine's apt already uses, once for each state of the archive, and keeps them as
# tarballs in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/vemo3/chroot-<release>-<kind>-<key>.tar.zst
# and prints the path of the one asked for:
#   build  what sbuild builds in: the build-essential set and the package's build dependencies
#          (apt-get build-dep on debian/control), for amd64 and, in Debian 12, with the cross
#          compiler for arm64 too;
#   repro  the build system with what the second build of the reproducibility check varies by:
#          faketime, disorderfs and every locale, installed into a copy of it;
#   test   a bare system with apt, in which autopkgtest installs the package and the tests'
#          dependencies, so that nothing else can stand in for a missing one;
#   lint   a bare system with lintian: the release's own lintian, for its packages.
# The release is Debian 12 (bookworm, the default), Debian 13 (trixie) or unstable (sid), all from
# the same archive: the machine's own Debian lines under the release's name (unstable has neither
# updates nor security updates).
# The key is a hash of the build dependencies, of the archive, of how each system is made, and of
# the archive's state: the package lists that its Release files name. A point release or an update
# therefore makes new systems, never leaves a stale one in use; a system of another key goes once
# nothing has read it for a day, and so does what an interrupted run was making. With
# VEMO_ARCHIVE_STATE_DIR set, the Release files read first are kept there and stand for the
# archive from then on, so that every system of one test run is of one state.
# Each system is written under a name of its own, checked, and only then takes its name, so that
# an interrupted run leaves nothing half-made and two runs never write the same file.
# Usage: scripts/debian-chroot.sh build|repro|test|lint [bookworm|trixie|sid]
# Progress goes to standard error: standard output is for the path alone.
set -euo pipefail
exec 3>&1 1>&2
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vemo3"
kind="${1:-}"
release="${2:-bookworm}"
case "$kind:$release" in
    build:* | repro:* | test:* | lint:*) ;;
    *) echo "usage: $0 build|repro|test|lint [bookworm|trixie|sid]" >&2; exit 2 ;;
esac
case "$release" in
    bookworm | trixie | sid) ;;
    *) echo "usage: $0 build|repro|test|lint [bookworm|trixie|sid]" >&2; exit 2 ;;
esac

scratch="$(mktemp -d)"
trap 'rm -rf --one-file-system "$scratch"' EXIT

# The Debian archive of the machine's own apt configuration, as sources lines: the release, its
# updates and its security updates, main only. Other repositories the machine may use stay out.
machine="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
machine_lines="$(apt-get indextargets --format 'deb $(REPO_URI) $(RELEASE) $(COMPONENT)' \
                     'Created-By: Packages' 'Origin: Debian' | LC_ALL=C sort -u)"
sources="$(awk -v from="$machine" -v to="$release" '
    $4 != "main" { next }
    $3 == from { $3 = to; print; next }
    to != "sid" && ($3 == from "-updates" || $3 == from "-security") {
        sub(/^[a-z]+/, to, $3)
        print
    }
    ' <<<"$machine_lines" | LC_ALL=C sort -u)"
[ -n "$sources" ] && grep -q " $release main$" <<<"$sources" ||
    { echo "the machine's apt knows no Debian archive (its lines: ${machine_lines:-none})" >&2; exit 1; }

# The archive's state: the package lists that each Release file names, with their hashes. (The
# Release files themselves change with every signature, the lists only with their packages.)
archive_state() {
    local uri suite file
    local dir="${VEMO_ARCHIVE_STATE_DIR:-$scratch}"
    mkdir -p "$dir"
    while read -r _ uri suite _; do
        file="$dir/$(sed 's|^[a-z]*://||; s|[/:]|_|g' <<<"${uri}dists/$suite")_InRelease"
        if [ ! -s "$file" ]; then
            /usr/lib/apt/apt-helper -o APT::Sandbox::User="$(id -un)" \
                download-file "${uri}dists/$suite/InRelease" "$file.$$" >/dev/null ||
                { echo "cannot read ${uri}dists/$suite/InRelease" >&2; exit 1; }
            mv "$file.$$" "$file"
        fi
        echo "$uri $suite"
        sed -n '/^SHA256:/,/^[^ ]/p' "$file" | grep -E ' main/binary-(all|amd64|arm64)/Packages\.xz$'
    done <<<"$sources"
}
state="$(archive_state)"

mkdir -p "$CACHE"
# Each system's name holds a hash of all that goes into it: the build dependencies, the archive,
# its state and the way the system is made (but the clone's own path).
tarball() {
    local key
    key="$( (sed -n '/^Build-Depends/,/^[A-Z]/p' "$ROOT/debian/control"; echo "$sources"
            echo "$state"; printf '%s\n' "${@:2}") |
           sed "s|$ROOT|ROOT|g" | sha256sum | cut -c1-12)"
    echo "$CACHE/chroot-$release-$1-$key.tar.zst"
}

# Each system is written under a name of its own in the cache, read back whole, and only then
# given its name: an interrupted run leaves nothing half-made, and two runs never write one file.
# What an interrupted run was making goes after a day, and so do the systems of the same release
# and kind with other keys that nothing has read for a day.
making=""
cleanup() {
    rm -rf --one-file-system "$scratch"
    [ -z "$making" ] || rm -rf --one-file-system "$making"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
begin() {
    making="$(mktemp -d "$CACHE/.making-$release-$1.XXXXXX")"
}
finish() {
    local name="$1" out="$2" start="$3"
    tar -tf "$making/system.tar.zst" >/dev/null ||
        { echo "the $name system's tarball does not read back" >&2; exit 1; }
    mv "$making/system.tar.zst" "$out"
    rm -rf --one-file-system "$making"
    making=""
    find "$CACHE" -maxdepth 1 -name ".making-*" -mmin +1440 -exec rm -rf --one-file-system {} +
    find "$CACHE" -maxdepth 1 -name "chroot-$release-$name-*.tar.zst" ! -path "$out" \
        -mmin +1440 -amin +1440 -print -delete | sed 's/^/removed the older system /'
    echo "the $release $name system made in $((SECONDS - start)) s"
}

# One mmdebstrap call per kind.
make_chroot() {
    local name="$1" start="$SECONDS"
    shift
    local out
    out="$(tarball "$name" "$@")"
    [ -f "$out" ] && return 0
    echo "== the $release $name system (mmdebstrap, into $out)"
    begin "$name"
    mmdebstrap --quiet --skip=output/mknod "$@" "$release" "$making/system.tar.zst" - <<<"$sources"
    finish "$name" "$out" "$start"
}

# The build dependencies as sbuild resolves them, from the package's own control file, and what
# sbuild adds to every package's: fakeroot. In Debian 12, whose packages the release carries for
# amd64 and arm64, also the cross ones for arm64 (the cross and nocheck profiles), with the cross
# compiler and the C and C++ libraries of the target. With them all there, a build needs no
# network.
build_hooks=(
    --variant=buildd --include=fakeroot
    --customize-hook='mkdir -p "$1/tmp/vemo3/debian"'
    --customize-hook="copy-in $ROOT/debian/control $ROOT/debian/changelog /tmp/vemo3/debian"
    --customize-hook='chroot "$1" apt-get build-dep -y -qq ./tmp/vemo3 >/dev/null'
)
if [ "$release" = bookworm ]; then
    build_hooks+=(
        --architectures=amd64,arm64
        --include=crossbuild-essential-arm64,libc6-dev:arm64,libstdc++-12-dev:arm64
        --customize-hook='chroot "$1" apt-get build-dep -y -qq -a arm64 -P cross,nocheck ./tmp/vemo3 >/dev/null'
    )
else
    build_hooks+=(--architectures=amd64)
fi
build_hooks+=(--customize-hook='rm -rf "$1/tmp/vemo3"')

# The build system with more packages, installed by its own apt from the same archive.
REPRO_PACKAGES=(faketime disorderfs locales-all)
derive_chroot() {
    local name="$1" from="$2" start="$SECONDS"
    local out dir
    out="$(tarball "$name" "${build_hooks[@]}" "${REPRO_PACKAGES[@]}")"
    [ -f "$out" ] && return 0
    echo "== the $release $name system (the build system with ${REPRO_PACKAGES[*]}, into $out)"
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
    lint)
        make_chroot lint --variant=apt --include=lintian
        tarball lint --variant=apt --include=lintian >&3
        ;;
esac
