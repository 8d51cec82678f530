#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs a folder into a zip archive that is the same, byte for byte, whoever makes it, wherever
and whenever: the entries in name order under the folder's own name, each dated
SOURCE_DATE_EPOCH (1980-01-01, the first date a zip entry can hold, without it), with the mode
644, or 755 for what its owner may run, and nothing of the machine's: no owner, no extra fields.
NAME, when given, is the folder's name in the archive.

Usage: packaging/make-zip.py ARCHIVE FOLDER [NAME]
"""
import os
import stat
import sys
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC


def entries(folder, top):
    """The folder and everything below it, as (path on disk, name in the archive), sorted."""
    found = [(folder, top)]
    for parent, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(parent, name)
            found.append((path, top + "/" + os.path.relpath(path, folder).replace(os.sep, "/")))
    return sorted(found, key=lambda entry: entry[1])


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip().splitlines()[-1])
    archive, folder = sys.argv[1], sys.argv[2]
    top = sys.argv[3] if len(sys.argv) == 4 else os.path.basename(os.path.abspath(folder))
    when = max(int(os.environ.get("SOURCE_DATE_EPOCH", ZIP_EPOCH)), ZIP_EPOCH)
    date_time = time.gmtime(when)[:6]
    partial = archive + ".part"
    with zipfile.ZipFile(partial, "w") as zip_file:
        for path, name in entries(folder, top):
            info = zipfile.ZipInfo(name + "/" if os.path.isdir(path) else name, date_time)
            info.create_system = 3  # Unix, so that the modes below are read
            if os.path.isdir(path):
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
                zip_file.writestr(info, b"")
                continue
            runnable = os.stat(path).st_mode & stat.S_IXUSR
            info.external_attr = (stat.S_IFREG | (0o755 if runnable else 0o644)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as file:
                zip_file.writestr(info, file.read(), compresslevel=9)
    os.replace(partial, archive)


if __name__ == "__main__":
    main()
