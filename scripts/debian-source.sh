#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian source package of the commit checked out, in a folder: the source tarball
# (scripts/source-tarball.sh) is its upstream tarball, vemo3_<version>.orig.tar.gz, byte for byte;
# with the commit's debian/ as vemo3_<version>-<revision>.debian.tar.xz it makes
# vemo3_<version>-<revision>.dsc, and vemo3_<version>-<revision>_source.changes describes it for an
# upload. The same commit gives the same bytes, whatever the umask, locale, time zone or clock.
# Prints the .dsc's path.
# Usage: scripts/debian-source.sh FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
package_version="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)"
version="${package_version%-*}"
# dpkg takes its dates from debian/changelog, as for every Debian package.
unset SOURCE_DATE_EPOCH
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
tarball="$("$ROOT/scripts/source-tarball.sh" "$out")"
cp "$tarball" "$out/vemo3_$version.orig.tar.gz"
cp "$tarball" "$scratch/vemo3_$version.orig.tar.gz"
tar -C "$scratch" -xzf "$tarball"
git -C "$ROOT" archive --format=tar --prefix="vemo3-$version/" HEAD debian | tar -C "$scratch" -x
# Modes as git keeps them, whatever the umask of whoever unpacks.
chmod -R u=rwX,go=rX "$scratch/vemo3-$version"
(cd "$scratch" && dpkg-source --build "vemo3-$version" >/dev/null &&
     mv "vemo3_$package_version.dsc" "vemo3_$package_version.debian.tar.xz" "$out/")
(cd "$scratch/vemo3-$version" &&
     dpkg-genchanges --build=source -u"$out" -O"$out/vemo3_${package_version}_source.changes" \
         2>/dev/null)
echo "$out/vemo3_$package_version.dsc"
