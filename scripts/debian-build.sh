#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Vemo3's Debian packages as Debian builds its own: the source package, made from the
# commit checked out (scripts/debian-source.sh), built by sbuild in a throwaway copy of a clean
# Debian system that holds nothing but the build dependencies (scripts/debian-chroot.sh). The
# amd64 build runs the package's own tests; the arm64 package is cross-built from the same source
# package, without them. A build with a warning (the compiler's, CMake's, dpkg's or debhelper's)
# fails. The version is the release's or the snapshot's (scripts/version.sh).
# Debian 12 (bookworm), whose packages a release carries, by default, into build-debian/;
# Debian 13 (trixie) or unstable (sid), for amd64, into build-debian-<release>/. Either folder
# can be named in $DEBIAN_BUILD_DIR. It holds, of one version only:
#   vemo3-<version>.tar.gz                      the commit's source (scripts/source-tarball.sh)
#   vemo3_<version>.orig.tar.gz                 the same bytes, as the source package names them
#   vemo3_<package>.dsc, .debian.tar.xz         the source package (<package>: <version>-<revision>)
#   vemo3_<package>_source.changes              its upload description
#   vemo3_<package>_<arch>.deb                  the package, with -dbgsym beside it
#   vemo3_<package>_<arch>.changes, .buildinfo  the build's description and environment
#   vemo3_<package>_<arch>.build                sbuild's whole log
# Usage: scripts/debian-build.sh [--release bookworm|trixie|sid] [amd64] [arm64]
#        (amd64 and, for bookworm, arm64 by default)
#        DEB_BUILD_OPTIONS=nocheck skips the tests of the amd64 build too.
# Needs scripts/setup.sh debian (sbuild, mmdebstrap and a subordinate id range for the user).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage() { echo "usage: $0 [--release bookworm|trixie|sid] [amd64] [arm64]" >&2; exit 2; }
release=bookworm
if [ "${1:-}" = --release ]; then
    release="${2:-}"
    shift 2 || usage
fi
case "$release" in
    bookworm) OUT="${DEBIAN_BUILD_DIR:-$ROOT/build-debian}"; arches=(amd64 arm64) ;;
    trixie | sid) OUT="${DEBIAN_BUILD_DIR:-$ROOT/build-debian-$release}"; arches=(amd64) ;;
    *) usage ;;
esac
(($#)) && arches=("$@")
for arch in "${arches[@]}"; do
    case "$release:$arch" in
        *:amd64 | bookworm:arm64) ;;
        *) usage ;;
    esac
done
declare -A names=([bookworm]="Debian 12" [trixie]="Debian 13" [sid]="Debian unstable")
"$ROOT/scripts/setup.sh" debian
chroot="$("$ROOT/scripts/debian-chroot.sh" build "$release")"
# dpkg takes the time of the packages' files from debian/changelog, as for every Debian package:
# anyone who builds the source package gets the same bytes without knowing more than it says.
unset SOURCE_DATE_EPOCH

mkdir -p "$OUT"
version="$("$ROOT/scripts/version.sh")"
package="$("$ROOT/scripts/version.sh" --debian)"
distribution="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Distribution)"
# The folder holds one version: the files of others go (snapshots come and go with commits).
for file in "$OUT"/vemo3[-_]*; do
    case "$(basename "$file")" in
        vemo3-"$version".tar.gz | vemo3_"$version".orig.tar.gz | vemo3*_"$package"[._]*) ;;
        *) rm -f "$file" ;;
    esac
done

echo "== the source package"
"$ROOT/scripts/debian-source.sh" "$OUT" >/dev/null
(cd "$OUT" && ls vemo3-"$version".tar.gz vemo3_"$version".orig.tar.gz vemo3_"$package".* \
                  vemo3_"$package"_source.changes)

# The test summary of dh_auto_test and sbuild's own summary, from the whole log.
summary() {
    awk '/tests passed|tests failed/ { print }
         /^\| Summary/ { summary = 1 }
         summary && /^(Status|Build-Time|Build-Space|Package-Time|Host Architecture):/ { print }' "$1"
}
# What the build may not say, in dpkg-buildpackage's part of the log (sbuild's own steps around
# it have their say): the compiler's and the linker's warnings, CMake's, dpkg's and debhelper's.
# But for dpkg-architecture's note in every cross build that the machine's own C compiler is not
# the target's: debhelper hands CMake the cross compilers.
WARNINGS='^[^ :]+:[0-9]+(:[0-9]+)?: warning: |^([^ ]*/)?ld(\.[a-z]+)?: warning: '
WARNINGS+='|^CMake (Deprecation )?Warning|^(dpkg|dh)[-_a-z]*: warning: '
CROSS_NOTE='^dpkg-architecture: warning: specified GNU system type [a-z0-9_-]+ does not match CC '
warnings() {
    awk '/^Command: dpkg-buildpackage/ { build = 1 } build && /^\+-{20}/ { build = 0 } build' "$1" |
        grep -E "$WARNINGS" | grep -Ev "$CROSS_NOTE"
}
for arch in "${arches[@]}"; do
    options=()
    check=nocheck
    if [ "$arch" = amd64 ]; then
        case " ${DEB_BUILD_OPTIONS:-} " in
            *" nocheck "*) tests="the package's tests skipped (nocheck)" ;;
            *) tests="the package's tests included"; check=check ;;
        esac
        echo "== sbuild: vemo3 $package for amd64 in a clean ${names[$release]} system, $tests"
    else
        echo "== sbuild: vemo3 $package cross-built for $arch in the same system"
        options=(--host="$arch" --profiles=cross,nocheck)
    fi
    start="$SECONDS"
    log="$OUT/vemo3_${package}_$arch.build"
    # A build of the same source package, byte for byte, in the same clean system and the same way
    # is the same build: it stays (./test.sh makes the release's beside its first steps).
    stamp="$(sha256sum <"$OUT/vemo3_$package.dsc" | cut -d' ' -f1) $chroot $check"
    if [ "$(cat "$OUT/vemo3_${package}_$arch.built" 2>/dev/null)" = "$stamp" ]; then
        summary "$log" | sed "s/^/[sbuild $arch] /"
        echo "$arch built already, from this source package in this system, without a warning:" \
             "$(cd "$OUT" && ls vemo3*_"$package"_"$arch".deb | tr '\n' ' ')"
        continue
    fi
    rm -f "$OUT"/*_"$package"_"$arch".*
    # The distribution is the one debian/changelog names, whatever system builds it: a build in
    # Debian 13 of the package for Debian 12 checks it there, and makes no package for Debian 13.
    if ! DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} $([ "$arch" = amd64 ] || echo nocheck)" \
            sbuild --chroot-mode=unshare --chroot="$chroot" --dist="$distribution" --arch-any \
            --no-arch-all --no-source --no-run-lintian --no-run-autopkgtest --no-run-piuparts \
            --no-apt-update --no-apt-upgrade --no-apt-distupgrade \
            --jobs="$(nproc)" --build-dir="$OUT" --nolog "${options[@]}" \
            "$OUT/vemo3_$package.dsc" >"$log" 2>&1; then
        tail -n 80 "$log" | sed "s/^/[sbuild $arch] /"
        echo "sbuild failed for $arch; the whole log: $log" >&2
        exit 1
    fi
    summary "$log" | sed "s/^/[sbuild $arch] /"
    if warnings "$log" >"$log.warnings"; then
        sed "s/^/[sbuild $arch] /" "$log.warnings"
        echo "the $arch build has warnings (above); the whole log: $log" >&2
        exit 1
    fi
    rm -f "$log.warnings"
    echo "$stamp" >"$OUT/vemo3_${package}_$arch.built"
    echo "$arch built in $((SECONDS - start)) s, without a warning:" \
         "$(cd "$OUT" && ls vemo3*_"$package"_"$arch".deb | tr '\n' ' ')"
done
