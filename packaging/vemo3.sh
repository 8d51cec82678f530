#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Vemo3 in the user's own folder: the program keeps its settings file USAN.dat in the
# folder it starts in and reads its help files from there. The folder is made on first use and
# its help files are refreshed whenever the installed ones are newer (copies keep the installed
# files' times, so an upgrade is noticed). A default USAN.dat is copied there only when there is
# none, so the first start shows the converter; an existing one holds the user's rate and choices
# and is never replaced. Paths are found from this script's own place, so the installed tree can
# live under any prefix.
set -e
prefix="$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)"
share="$prefix/share/vemo3"
folder="${XDG_DATA_HOME:-$HOME/.local/share}/vemo3"
mkdir -p "$folder"
for file in ReadMe.vemo L2r3.vemo; do
    if [ ! -e "$folder/$file" ] || [ "$share/$file" -nt "$folder/$file" ]; then
        cp -p "$share/$file" "$folder/$file"
    fi
done
if [ ! -e "$folder/USAN.dat" ] && [ ! -L "$folder/USAN.dat" ]; then
    # A plain copy, owned by the user and writable, whatever the installed file's mode.
    cp "$share/USAN.dat" "$folder/USAN.dat.new.$$"
    chmod u+w "$folder/USAN.dat.new.$$"
    # Two launchers starting at once: the first one's file stays, the other copy is dropped.
    # A hard link never replaces an existing name; a folder that has no hard links gets a move.
    ln "$folder/USAN.dat.new.$$" "$folder/USAN.dat" 2>/dev/null || [ -e "$folder/USAN.dat" ] ||
        mv -f "$folder/USAN.dat.new.$$" "$folder/USAN.dat"
    rm -f "$folder/USAN.dat.new.$$"
fi
cd "$folder"
exec "$prefix/libexec/vemo3/vemo3" "$@"
