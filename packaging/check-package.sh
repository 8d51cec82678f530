#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Unpacks a Debian package of Vemo3 and checks the tree it installs: its files, the desktop entry,
# the AppStream metadata, the icon sizes, the changelog and the launcher's first and later starts;
# and the package's own fields. (lintian reads the package with its source, scripts/debian-build.sh
# and test.sh.)
# Usage: packaging/check-package.sh vemo3_<version>_<arch>.deb
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
deb="$(readlink -f "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; exit 1; }
# By its mode bits: the superuser, who runs CI, may write anything.
owner_writable() { [ "$(stat -c %A "$1" | cut -c3)" = w ]; }

id=org.vemo3.Vemo3
sizes=(16 24 32 48 64 128 256)
dpkg-deb --extract "$deb" "$scratch/root"
prefix="$scratch/root/usr"
expected=(bin/vemo3 libexec/vemo3/vemo3
          share/vemo3/ReadMe.vemo share/vemo3/L2r3.vemo share/vemo3/USAN.dat
          "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
          "share/icons/hicolor/scalable/apps/$id.svg"
          share/man/man1/vemo3.1.gz share/doc/vemo3/changelog.gz
          share/doc/vemo3/changelog.Debian.gz share/doc/vemo3/copyright
          share/lintian/overrides/vemo3)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "missing after install: $file"
done
[ -x "$prefix/bin/vemo3" ] && [ -x "$prefix/libexec/vemo3/vemo3" ] || fail "not executable"
installed="$(cd "$scratch/root" && find . ! -type d | sed 's|^\./||' | sort)"
[ "$installed" = "$(printf 'usr/%s\n' "${expected[@]}" | sort)" ] ||
    fail "the package's files differ from the expected ones:"$'\n'"$installed"

# Desktop entry and AppStream metadata as software centres read them.
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$scratch/appstream" ||
    { cat "$scratch/appstream"; fail "AppStream metadata not valid"; }

# Each PNG is what its folder says: the signature, then IHDR with width and height (big-endian).
png_size() {
    local header
    header="$(od -An -v -tx1 -N24 "$1" | tr -d ' \n')"
    [ "${header:0:16}" = 89504e470d0a1a0a ] && [ "${header:24:8}" = 49484452 ] || return 1
    echo "$((16#${header:32:8}))x$((16#${header:40:8}))"
}
for size in "${sizes[@]}"; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    got="$(png_size "$png")" || fail "not a PNG: $png"
    [ "$got" = "${size}x${size}" ] || fail "$png is $got pixels"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "scalable icon is no SVG"

# The changelog, the release list and the help window's history name the same versions and dates.
history="$(iconv -f WINDOWS-1251 -t UTF-8 "$ROOT/resources/L2r3.vemo" | tr -d '\r' |
           sed -nE 's/^([0-9.]+) \(([0-9]{2})\.([0-9]{2})\.([0-9]{2})\)$/\1 20\4-\3-\2/p')"
[ "$(wc -l <<<"$history")" -ge 2 ] || fail "no versions found in L2r3.vemo"
releases="$(sed -nE 's/.*<release version="([^"]+)" date="([^"]+)".*/\1 \2/p' \
            "$prefix/share/metainfo/$id.metainfo.xml")"
[ "$releases" = "$history" ] || fail "AppStream releases differ from L2r3.vemo:"$'\n'"$releases"
changelog="$(gzip -dc "$prefix/share/doc/vemo3/changelog.gz" |
             sed -nE 's/^vemo3 \(([^)]+)\).*/\1/p; s/^ -- .*  (.*)$/\1/p' |
             paste - - | while IFS=$'\t' read -r version date; do
                 echo "$version $(date -u -d "$date" +%F)"
             done)"
[ "$changelog" = "$history" ] || fail "changelog differs from L2r3.vemo:"$'\n'"$changelog"

# The launcher makes the user's folder with the help files and the default settings, and starts
# the program in it. A stand-in program records where it started.
defaults="$scratch/defaults"
printf '\x00\x00\x00\x00\x00\x00\x3e\x40\x00\x00\x01\x00\x01\x00\x00\x00\x00' >"$defaults"
printf '#!/bin/sh\npwd > "%s/started-in"\n' "$scratch" >"$prefix/libexec/vemo3/vemo3"
data="$scratch/data"
XDG_DATA_HOME="$data" "$prefix/bin/vemo3"
folder="$data/vemo3"
[ "$(cat "$scratch/started-in")" = "$folder" ] || fail "launcher started elsewhere"
for file in ReadMe.vemo L2r3.vemo; do
    cmp -s "$folder/$file" "$prefix/share/vemo3/$file" || fail "no copy of $file"
done
cmp "$folder/USAN.dat" "$defaults" || fail "first start: USAN.dat is not the 17 default bytes"
owner_writable "$folder/USAN.dat" || fail "USAN.dat is not writable"
[ "$(find "$folder" -mindepth 1 | wc -l)" -eq 3 ] || fail "launcher left other files: $(ls "$folder")"
# A later start keeps the user's settings byte for byte, even when the installed default is newer,
# and also a short or damaged file: the program itself deals with that.
for changed in '\x00\x00\x00\x00\x00\x80\x51\x40\x00\x00\x03\x00\x00\x00\x01\x00\x00' 'x'; do
    printf "$changed" >"$folder/USAN.dat"
    cp "$folder/USAN.dat" "$scratch/changed"
    touch -d '2000-01-01' "$folder/USAN.dat"
    XDG_DATA_HOME="$data" "$prefix/bin/vemo3"
    cmp "$folder/USAN.dat" "$scratch/changed" || fail "a later start replaced the user's USAN.dat"
done

# The package's own fields: its name, architecture, dependencies and description.
arch="$(dpkg-deb -f "$deb" Architecture)"
[ "$(basename "$deb")" = "vemo3_$(dpkg-deb -f "$deb" Version)_$arch.deb" ] ||
    fail "$(basename "$deb") is not named for its version and architecture"
depends="$(dpkg-deb -f "$deb" Depends)"
# (Debian 13 renamed the libraries whose interface holds a time_t: libqt6core6t64.)
names="$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//; s/t64$//')"
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation; do
    grep -qxF "$dependency" <<<"$names" ||
        fail "$(basename "$deb") does not depend on $dependency: $depends"
done
echo "$(basename "$deb"): the tree, the desktop entry, AppStream, icons, changelog, launcher and" \
     "dependencies as expected ($arch: $depends)"
