#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the version that what is built from the commit checked out carries: the packages, the
# source tarball and the delivered files' names. A version names one content:
#   a release, a commit tagged v<version>, carries the version of debian/changelog (2.3.2);
#   any other build carries a snapshot version that names its commit,
#     <version>+git<date>.<time>.<commit>, the commit's time in UTC and the first 12 digits of
#     its id (2.3.2+git20261217.050000.1a2b3c4d5e6f): after the release it follows, before the
#     next, and snapshots in the order of their commits' times.
# debian/changelog therefore names the latest release; the entry of a new one comes with the commit
# that is tagged. The program itself says its own version, as ever (CMakeLists.txt).
# VEMO_VERSION, when set, is the version: scripts/release.sh sets it for the builds of a release,
# and scripts/reproducible.sh for second builds, which start from the release's own source.
# Usage: scripts/version.sh             the version of this build
#        scripts/version.sh --release   the release's version; fails, saying why, unless the
#                                       commit checked out is tagged v<version>
#        scripts/version.sh --debian    the Debian package's version: the version of this build
#                                       with debian/changelog's revision (2.3.2-1)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
changelog="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)"
released="${changelog%-*}"

snapshot() {
    local commit
    commit="$(git -C "$ROOT" rev-parse HEAD)"
    echo "$released+git$(TZ=UTC git -C "$ROOT" log -1 --format=%cd \
                             --date=format-local:%Y%m%d.%H%M%S HEAD).${commit:0:12}"
}

case "${1:-}" in
    "")
        echo "${VEMO_VERSION:-$(snapshot)}"
        ;;
    --debian)
        echo "${VEMO_VERSION:-$(snapshot)}-${changelog##*-}"
        ;;
    --release)
        commit="$(git -C "$ROOT" rev-parse HEAD)"
        if [ -z "$(git -C "$ROOT" tag --points-at HEAD --list "v$released")" ]; then
            tags="$(git -C "$ROOT" tag --points-at HEAD | paste -sd ' ')"
            echo "Commit $commit is not tagged v$released${tags:+ (its tags: $tags)}: a release is" \
                 "of the commit tagged v<version> with the version of debian/changelog," \
                 "$released; any other build is a snapshot (scripts/release.sh --snapshot)." >&2
            exit 1
        fi
        echo "$released"
        ;;
    *)
        echo "usage: $0 [--release|--debian]" >&2
        exit 2
        ;;
esac
