#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian source package of the commit checked out, in a folder: the source tarball
# (scripts/source-tarball.sh) is its upstream tarball, vemo3_<version>.orig.tar.gz, byte for byte;
# with the commit's debian/ as vemo3_<version>-<revision>.debian.tar.xz it makes
# vemo3_<version>-<revision>.dsc, and vemo3_<version>-<revision>_source.changes describes it for an
# upload. The same commit gives the same bytes, whatever the umask, locale, time zone or clock.
# A snapshot (scripts/version.sh) gets an entry of its own at the top of the package's
# debian/changelog, made here and never committed: its version names the commit, and it is dated
# the commit's time, which the packages' files then carry.
# Prints the .dsc's path.
# Usage: scripts/debian-source.sh FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
version="$("$ROOT/scripts/version.sh")"
package_version="$("$ROOT/scripts/version.sh" --debian)"
# dpkg takes its dates from debian/changelog, as for every Debian package.
unset SOURCE_DATE_EPOCH
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
tarball="$("$ROOT/scripts/source-tarball.sh" "$out")"
cp "$tarball" "$out/vemo3_$version.orig.tar.gz"
cp "$tarball" "$scratch/vemo3_$version.orig.tar.gz"
tar -C "$scratch" -xzf "$tarball"
source="$scratch/vemo3-$version"
git -C "$ROOT" archive --format=tar --prefix="vemo3-$version/" HEAD debian | tar -C "$scratch" -x
changelog="$source/debian/changelog"
if [ "$package_version" != "$(dpkg-parsechangelog -l "$changelog" -S Version)" ]; then
    commit="$(git -C "$ROOT" rev-parse HEAD)"
    field() { dpkg-parsechangelog -l "$changelog" -S "$1"; }
    date="$(LC_ALL=C date -u -R -d "@$(git -C "$ROOT" log -1 --format=%ct HEAD)")"
    {
        echo "vemo3 ($package_version) $(field Distribution); urgency=medium"
        echo
        echo "  * A snapshot of commit $commit,"
        echo "    which is no release: what came after $(field Version)."
        echo
        echo " -- $(field Maintainer)  $date"
        echo
        cat "$changelog"
    } >"$scratch/changelog"
    mv "$scratch/changelog" "$changelog"
fi
# Modes as git keeps them, whatever the umask of whoever unpacks.
chmod -R u=rwX,go=rX "$source"
(cd "$scratch" && dpkg-source --build "vemo3-$version" >/dev/null &&
     mv "vemo3_$package_version.dsc" "vemo3_$package_version.debian.tar.xz" "$out/")
(cd "$source" &&
     dpkg-genchanges --build=source -u"$out" -O"$out/vemo3_${package_version}_source.changes" \
         2>/dev/null)
echo "$out/vemo3_$package_version.dsc"
