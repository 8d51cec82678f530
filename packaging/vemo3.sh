#!/bin/sh
# Starts Vemo3 in the user's own folder: the program keeps its settings file USAN.dat in the
# folder it starts in and reads its help files from there. The folder is made on first use and
# its help files are refreshed whenever the installed ones are newer (copies keep the installed
# files' times, so an upgrade is noticed). Paths are found from this script's own place, so the
# installed tree can live under any prefix.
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
cd "$folder"
exec "$prefix/libexec/vemo3/vemo3" "$@"
