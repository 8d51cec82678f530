#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks the installed tree: its files, the desktop
# entry, the AppStream metadata, the icon sizes and the launcher's first and later starts. Then
# builds the .deb and checks its contents and lintian's verdict.
# Usage: packaging/check-package.sh BUILD_DIR
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; exit 1; }
# By its mode bits: the superuser, who runs CI, may write anything.
owner_writable() { [ "$(stat -c %A "$1" | cut -c3)" = w ]; }

id=org.vemo3.Vemo3
sizes=(16 24 32 48 64 128 256)
prefix="$scratch/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
expected=(bin/vemo3 libexec/vemo3/vemo3
          share/vemo3/ReadMe.vemo share/vemo3/L2r3.vemo share/vemo3/USAN.dat
          "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
          "share/icons/hicolor/scalable/apps/$id.svg"
          share/man/man1/vemo3.1.gz share/doc/vemo3/changelog.gz share/doc/vemo3/copyright)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "missing after install: $file"
done
[ -x "$prefix/bin/vemo3" ] && [ -x "$prefix/libexec/vemo3/vemo3" ] || fail "not executable"
installed="$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)"
[ "$installed" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
    fail "installed files differ from the expected ones:"$'\n'"$installed"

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

# The build puts the default USAN.dat beside the program the same way: only where nothing is.
place() { cmake -DSOURCE="$1" -DDESTINATION="$2" -P "$ROOT/packaging/PlaceIfMissing.cmake"; }
beside="$scratch/beside"
mkdir "$beside"
cp "$defaults" "$scratch/read-only-defaults"
chmod a-w "$scratch/read-only-defaults"
place "$scratch/read-only-defaults" "$beside/USAN.dat"
cmp "$beside/USAN.dat" "$defaults" && owner_writable "$beside/USAN.dat" ||
    fail "build: no writable default"
printf 'x' >"$beside/USAN.dat"
ln -s nowhere "$beside/dangling"
place "$defaults" "$beside/USAN.dat"
place "$defaults" "$beside/dangling"
[ "$(cat "$beside/USAN.dat")" = x ] && [ ! -e "$beside/dangling" ] ||
    fail "build: an existing USAN.dat was replaced"

# The Debian package holds the same tree under /usr, and lintian finds nothing to complain about.
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb="$(ls -t "$BUILD_DIR"/vemo3_*.deb | head -n 1)"
contents="$(dpkg-deb -c "$deb")"
for file in "${expected[@]}"; do
    grep -q "\./usr/$file\$" <<<"$contents" || fail "missing in $deb: usr/$file"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no Qt dependency in $deb"
if ! lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$scratch/lintian" 2>&1 ||
        grep -qE '^[EW]: ' "$scratch/lintian"; then
    cat "$scratch/lintian"
    fail "lintian reports errors or warnings on $(basename "$deb")"
fi
echo "installed tree and $(basename "$deb") are complete; lintian, appstreamcli and" \
     "desktop-file-validate find nothing"
