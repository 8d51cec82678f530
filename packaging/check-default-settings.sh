#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build puts a default USAN.dat beside the program (packaging/PlaceIfMissing.cmake) only where
# there is none: a new one is a writable copy even of a read-only default, and an existing file, or
# a dangling link, is never replaced.
# Usage: packaging/check-default-settings.sh
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; exit 1; }
# By its mode bits: the superuser, who runs CI, may write anything.
owner_writable() { [ "$(stat -c %A "$1" | cut -c3)" = w ]; }
place() { cmake -DSOURCE="$1" -DDESTINATION="$2" -P "$ROOT/packaging/PlaceIfMissing.cmake"; }

defaults="$scratch/defaults"
printf '\x00\x00\x00\x00\x00\x00\x3e\x40\x00\x00\x01\x00\x01\x00\x00\x00\x00' >"$defaults"
beside="$scratch/beside"
mkdir "$beside"
cp "$defaults" "$scratch/read-only-defaults"
chmod a-w "$scratch/read-only-defaults"
place "$scratch/read-only-defaults" "$beside/USAN.dat"
cmp "$beside/USAN.dat" "$defaults" && owner_writable "$beside/USAN.dat" ||
    fail "no writable default"
printf 'x' >"$beside/USAN.dat"
ln -s nowhere "$beside/dangling"
place "$defaults" "$beside/USAN.dat"
place "$defaults" "$beside/dangling"
[ "$(cat "$beside/USAN.dat")" = x ] && [ ! -e "$beside/dangling" ] ||
    fail "an existing USAN.dat was replaced"
echo "a default USAN.dat goes only where there is none"
