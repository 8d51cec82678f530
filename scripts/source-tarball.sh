#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the source of the commit checked out (HEAD) as vemo3-<version>.tar.gz into a folder and
# prints its path: every tracked file under vemo3-<version>/ but the Debian packaging (debian/,
# which the Debian source package adds to it), made by git archive, so that the same commit gives
# the same bytes anywhere (the commit's time on every file, modes as git keeps them, no owner
# names, gzip without a name or time of its own). Changes not committed are not in it. The version
# is the release's or the snapshot's that names the commit (scripts/version.sh).
# Usage: scripts/source-tarball.sh FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
program="$(sed -nE 's/^project\(Vemo3 VERSION ([0-9.]+).*/\1/p' "$ROOT/CMakeLists.txt")"
debian_version="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)"
[ "${debian_version%-*}" = "$program" ] ||
    { echo "debian/changelog packages $debian_version, CMakeLists.txt says $program" >&2; exit 1; }
version="$("$ROOT/scripts/version.sh")"
case "$version" in
    "$program" | "$program+"*) ;;
    *) echo "version $version is not of the program's version $program" >&2; exit 1 ;;
esac
if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=normal)" ]; then
    echo "note: the work tree has changes that are not committed; the tarball holds HEAD only" >&2
fi
tarball="$out/vemo3-$version.tar.gz"
part="$(mktemp "$tarball.XXXXXX")"
trap 'rm -f "$part"' EXIT
git -C "$ROOT" -c tar.umask=0022 archive --format=tar --prefix="vemo3-$version/" HEAD \
    -- . ':(exclude)debian' |
    gzip -9n >"$part"
chmod 644 "$part"
mv "$part" "$tarball"
echo "$tarball"
