#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a release of the commit checked out, into dist/ (or $VEMO_DIST_DIR):
#   vemo3-<version>.tar.gz                 the source, every tracked file (git archive)
#   vemo3_<version>.orig.tar.gz,           the Debian source package: the same tarball by the name
#     vemo3_<package>.dsc, .debian.tar.xz    it has there, debian/ and the description that holds
#     vemo3_<package>_source.changes         them together; with its upload description
#   vemo3_<package>_amd64.deb, _arm64.deb  the Debian packages, built from that source package by
#                                            sbuild in a clean Debian 12 system (<package> is
#                                            <version>-<Debian revision>)
#   vemo3_<package>_amd64.buildinfo,       what each package was built from and in: the source,
#     _arm64.buildinfo                       every package of the build system with its version
#   Vemo3-<version>-setup.exe, -windows.zip  the Windows installer and the same files as a zip
#   Vemo3-<version>-web.zip                the web site, to unpack onto a server
#   SHA256SUMS                             the SHA-256 of each of them
# A version names one content. A release is of a commit tagged v<version>, with the version of
# debian/changelog; on any other commit this refuses, and says why. --snapshot makes the same
# files of any commit under its snapshot version, which names the commit (scripts/version.sh):
# what ./test.sh builds and checks.
# Every file is the same, byte for byte, whoever makes it from the same commit in the build
# environment that the .buildinfo files record (scripts/reproducible.sh checks it): dates come
# from the commit, or for the Debian packages from debian/changelog, never from the clock.
# Changes that are not committed stop it.
# Usage: scripts/release.sh [--snapshot]   (DEB_BUILD_OPTIONS=nocheck skips the package's tests)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DIST="${VEMO_DIST_DIR:-$ROOT/dist}"
case "${1:-}" in
    "") kind=release ;;
    --snapshot) kind=snapshot ;;
    *) echo "usage: $0 [--snapshot]" >&2; exit 2 ;;
esac
if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=normal)" ]; then
    git -C "$ROOT" status --short >&2
    echo "The work tree has changes that are not committed: a release is of a commit." >&2
    exit 1
fi
if [ "$kind" = release ]; then
    VEMO_VERSION="$("$ROOT/scripts/version.sh" --release)"
else
    unset VEMO_VERSION
    VEMO_VERSION="$("$ROOT/scripts/version.sh")"
fi
# The build folders are the clone's own.
unset DEBIAN_BUILD_DIR WINDOWS_BUILD_DIR WEB_BUILD_DIR
SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --pretty=%ct)"
# The Windows and web build folders are built afresh when they hold another commit's time.
VEMO_RELEASE=1
export SOURCE_DATE_EPOCH VEMO_RELEASE VEMO_VERSION
version="$VEMO_VERSION"
package="$("$ROOT/scripts/version.sh" --debian)"
echo "== $kind $version of $(git -C "$ROOT" rev-parse HEAD), dated" \
     "$(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC')"
rm -rf "$DIST"
mkdir -p "$DIST"

# Each line of the builds' output says which build it comes from.
labelled="$ROOT/scripts/labelled.sh"
"$ROOT/scripts/source-tarball.sh" "$DIST" >/dev/null
"$labelled" debian "$ROOT/scripts/debian-build.sh" amd64 arm64
debian="$ROOT/build-debian"
cp "$debian/vemo3_$version.orig.tar.gz" "$debian/vemo3_$package.dsc" \
    "$debian/vemo3_$package.debian.tar.xz" "$debian/vemo3_${package}_source.changes" \
    "$debian/vemo3_${package}_amd64.deb" "$debian/vemo3_${package}_arm64.deb" \
    "$debian/vemo3_${package}_amd64.buildinfo" "$debian/vemo3_${package}_arm64.buildinfo" "$DIST/"

"$labelled" windows "$ROOT/scripts/windows-build.sh"
windows="$ROOT/build-windows"
cp "$windows/Vemo3-$version-setup.exe" "$windows/Vemo3-$version-windows.zip" "$DIST/"

"$labelled" web "$ROOT/scripts/web-build.sh"
cp "$ROOT/build-web/Vemo3-$version-web.zip" "$DIST/"

(cd "$DIST" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
     xargs sha256sum >SHA256SUMS)
echo "== $DIST/SHA256SUMS"
cat "$DIST/SHA256SUMS"
