#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows installer silently in a new wine prefix and checks what a user would: the files
# land in %LOCALAPPDATA%\Programs\Vemo3, the Start-menu entry starts the program there, Apps &
# features lists it; a reinstall keeps a changed USAN.dat, and so does the uninstaller, which
# removes everything else.
# Usage: packaging/windows/check-installer.sh INSTALLER DEFAULT_USAN_DAT
set -Eeuo pipefail
INSTALLER="$(readlink -f "$1")"
DEFAULTS="$(readlink -f "$2")"
scratch="$(mktemp -d)"
# Wine's menu builder is left out: it would copy the Start-menu entry into the menus of the
# desktop the check runs on, outside the prefix.
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
# What wine and the Windows programs print goes into a log, shown when the check fails.
log="$scratch/wine.log"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$log" ]; then
        echo "what wine printed:" >&2
        tail -n 40 "$log" >&2
    fi
    exit 1
}
# A command that fails on its own, wine's or a tool's, fails the check with its line named.
trap 'fail "line $LINENO: $BASH_COMMAND ended with status $?"' ERR

wineboot -i >>"$log" 2>&1
# Runs a Windows program and waits until it and whatever it started (the uninstaller restarts
# itself from a temporary copy) have ended.
run() {
    echo "== $*" >>"$log"
    wine "$@" >>"$log" 2>&1
    wineserver -w
}
windows_path() { wine cmd /c echo "$1" 2>>"$log" | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>>"$log"; }

folder="$(unix_path "$(windows_path '%LOCALAPPDATA%')\\Programs\\Vemo3")"
menu="$(unix_path "$(windows_path '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs")"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vemo3'

run "$INSTALLER" /S
for file in vemo3.exe ReadMe.vemo L2r3.vemo USAN.dat LICENSE.txt LGPL-3.txt THIRD-PARTY.txt \
    Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
cmp -s "$folder/USAN.dat" "$DEFAULTS" || fail "the installed USAN.dat is not the default one"
[ -f "$menu/Vemo3.lnk" ] || fail "no Start-menu entry"
# The entry's working folder is the program's own: the one string in it that ends in \Vemo3.
strings -el "$menu/Vemo3.lnk" | grep -iE '\\Programs\\Vemo3$' >/dev/null ||
    fail "the Start-menu entry does not start in the program's folder"
listing="$(wine reg query "$key" 2>>"$log" | tr -d '\r')"
for value in 'DisplayName.*Vemo3' 'DisplayVersion' 'UninstallString.*Uninstall.exe' \
    'DisplayIcon.*vemo3.exe'; do
    grep -qE "$value" <<<"$listing" || fail "Apps & features entry lacks $value"
done

# The user's settings survive a reinstall, and the program is replaced.
printf 'user settings....!' >"$folder/USAN.dat"
printf 'old' >"$folder/vemo3.exe"
run "$INSTALLER" /S
[ "$(cat "$folder/USAN.dat")" = 'user settings....!' ] || fail "a reinstall replaced USAN.dat"
[ "$(head -c 2 "$folder/vemo3.exe")" = MZ ] || fail "a reinstall left the old program"

# Uninstalling removes all but the settings.
run "$folder/Uninstall.exe" /S
left="$(cd "$folder" && ls -A)"
[ "$left" = USAN.dat ] || fail "after uninstalling, the folder holds: $left"
[ "$(cat "$folder/USAN.dat")" = 'user settings....!' ] || fail "uninstalling changed USAN.dat"
[ ! -e "$menu/Vemo3.lnk" ] || fail "the Start-menu entry is still there"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the Apps & features entry is still there"
fi
echo "installer: installed, reinstalled and uninstalled as expected"
