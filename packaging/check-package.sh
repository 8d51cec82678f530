#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree, then builds the .deb
# and checks its contents. Usage: packaging/check-package.sh BUILD_DIR
set -euo pipefail
BUILD_DIR="$(cd "$1" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
expected=(bin/vemo3 libexec/vemo3/vemo3 share/vemo3/ReadMe.vemo share/vemo3/L2r3.vemo share/vemo3/USAN.dat
          share/applications/vemo3.desktop share/pixmaps/vemo3.xpm)
for file in "${expected[@]}"; do
    [ -e "$prefix/$file" ] || { echo "missing after install: $file"; exit 1; }
done
[ -x "$prefix/bin/vemo3" ] && [ -x "$prefix/libexec/vemo3/vemo3" ] || { echo "not executable"; exit 1; }
installed="$(cd "$prefix" && find . -type f | sort)"
if [ "$(echo "$installed" | wc -l)" -ne "${#expected[@]}" ]; then
    echo "unexpected files installed:"; echo "$installed"; exit 1
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/vemo3.desktop"
fi

# The launcher makes the user's folder, copies the help files there and starts the program in it.
home="$(mktemp -d)"
fake="$(mktemp -d)"
printf '#!/bin/sh\npwd > "%s/started-in"\n' "$fake" > "$fake/vemo3"
chmod +x "$fake/vemo3"
cp "$prefix/libexec/vemo3/vemo3" "$fake/real"
cp "$fake/vemo3" "$prefix/libexec/vemo3/vemo3"
XDG_DATA_HOME="$home" "$prefix/bin/vemo3"
[ "$(cat "$fake/started-in")" = "$home/vemo3" ] || { echo "launcher started elsewhere"; exit 1; }
cmp -s "$home/vemo3/ReadMe.vemo" "$prefix/share/vemo3/ReadMe.vemo" || { echo "no help copy"; exit 1; }
rm -rf "$home" "$fake"

# The Debian package holds the same tree under /usr.
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb="$(ls -t "$BUILD_DIR"/vemo3_*.deb | head -n 1)"
contents="$(dpkg-deb -c "$deb")"
for file in "${expected[@]}"; do
    grep -q "\./usr/$file\$" <<<"$contents" || { echo "missing in $deb: usr/$file"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "no Qt dependency in $deb"; exit 1; }
echo "installed tree and $(basename "$deb") are complete"
