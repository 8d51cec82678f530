#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the release in dist/ (scripts/release.sh): first every file against SHA256SUMS, then
# each built a second time and compared, byte for byte, with the file in dist/. The Debian
# packages' debug symbols, which the release does not carry, are compared with the SHA-256 that
# the release's .buildinfo records for them. The second build starts from the release's own
# source (the .dsc, or the source tarball unpacked), without the tests, and differs from the first
# in all that a build may not depend on, as reprotest applies it:
#   the build folder's path (and the path of the sources), the time (a day and an hour later, by
#   faketime), the umask (0002 against 0022), the locale (ru_RU.UTF-8 against C.UTF-8), the time
#   zone (GMT-14 against GMT+12 or UTC), the order in which folders list their files (disorderfs),
#   the home folder, the host and domain name (set here: reprotest's own way needs a user
#   namespace, which a process in a chroot may not make), the kernel's name for the CPU,
#   address-space randomisation, and an extra entry in PATH and in the environment.
# The Debian packages are built by reprotest in the same clean Debian 12 system as the first time,
# the Windows files and the web site on this machine. --with-tests names a folder with a build of
# the amd64 package that ran the package's tests (scripts/debian-build.sh amd64 into it), which
# must be the same as the release's, built without them. Any difference fails, with
# diffoscope's report of it.
# Usage: scripts/reproducible.sh [--with-tests FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The second builds run in namespaces of their own: another host and domain name, and the mounts
# that the clean system needs, which end with it whatever happens.
if [ -z "${VEMO_SECOND_BUILD:-}" ]; then
    exec unshare --mount --uts --propagation private -- env VEMO_SECOND_BUILD=1 "$0" "$@"
fi
with_tests=""
case "${1:-}" in
    "") ;;
    --with-tests) with_tests="$(cd "${2:?usage: $0 [--with-tests FOLDER]}" && pwd)" ;;
    *) echo "usage: $0 [--with-tests FOLDER]" >&2; exit 2 ;;
esac
hostname vemo3-second-build
domainname second-build.invalid
DIST="${VEMO_DIST_DIR:-$ROOT/dist}"
DEBIAN="$ROOT/build-debian"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}"
"$ROOT/scripts/setup.sh" debian
[ -f "$DIST/SHA256SUMS" ] || { echo "no release in $DIST: run scripts/release.sh first" >&2; exit 1; }

echo "== $DIST: every file against SHA256SUMS"
(cd "$DIST" && sha256sum --strict -c SHA256SUMS) | sed 's/^/  /'
listed="$(cut -d' ' -f3- "$DIST/SHA256SUMS" | LC_ALL=C sort)"
present="$(cd "$DIST" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)"
if [ "$listed" != "$present" ]; then
    echo "SHA256SUMS lists other files than $DIST holds:" >&2
    diff <(echo "$listed") <(echo "$present") >&2 || true
    exit 1
fi

# The release's version is its source tarball's, and the release is of the commit that git
# archive wrote into it; the second build is of the same, with its time.
tarballs=("$DIST"/vemo3-*.tar.gz)
[ "${#tarballs[@]}" -eq 1 ] && [ -f "${tarballs[0]}" ] ||
    { echo "$DIST holds no one source tarball: ${tarballs[*]}" >&2; exit 1; }
version="$(basename "${tarballs[0]}" .tar.gz)"
version="${version#vemo3-}"
dscs=("$DIST"/vemo3_"$version"-*.dsc)
package="$(basename "${dscs[0]}" .dsc)"
package="${package#vemo3_}"
# (It reads the tar's first record only: gzip is not in a pipe, where it would die of SIGPIPE.)
release="$(git get-tar-commit-id < <(gzip -dc "${tarballs[0]}" 2>/dev/null))"
if [ "$release" != "$(git -C "$ROOT" rev-parse HEAD)" ]; then
    echo "$DIST holds a release of $release, the clone is at $(git -C "$ROOT" rev-parse HEAD):" \
         "run scripts/release.sh again" >&2
    exit 1
fi
echo "== vemo3 $version of $release"
SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --pretty=%ct)"
# What is built again from the clone is of the release's version, not of another reckoning.
VEMO_VERSION="$version"
export SOURCE_DATE_EPOCH VEMO_VERSION

work="$(mktemp -d /tmp/vemo3-second-build.XXXXXX)"
chroot="$work/chroot"
cleanup() {
    umount -R "$chroot/dev" "$chroot/proc" 2>/dev/null || true
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM

# The SHA-256 that the release's .buildinfo of ARCH records for FILE.
recorded() {
    awk -v file="$2" '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 }
                      on && $3 == file { print $1 }' "$DIST/vemo3_${package}_$1.buildinfo"
}
failed=()
# same_as_recorded ARCH FILE: FILE's bytes are those the release's .buildinfo records.
same_as_recorded() {
    local sum
    sum="$(recorded "$1" "$(basename "$2")")"
    if [ -n "$sum" ] && [ "$(sha256sum <"$2" | cut -d' ' -f1)" = "$sum" ]; then
        echo "  the same as the .buildinfo records: $sum  $(basename "$2")"
    else
        echo "  NOT as the .buildinfo records (${sum:-no record}): $2"
        failed+=("$(basename "$2")")
    fi
}
# same_as_release FILE: FILE's bytes are those of the file of its name in the release.
same_as_release() {
    if cmp -s "$DIST/$(basename "$1")" "$1"; then
        echo "  the same: $(cd "$DIST" && sha256sum "$(basename "$1")")"
    else
        diffoscope --max-text-report-size=262144 "$DIST/$(basename "$1")" "$1" || true
        failed+=("$(basename "$1")")
    fi
}

echo "== the release's .buildinfo files and the packages they record"
for arch in amd64 arm64; do
    same_as_recorded "$arch" "$DIST/vemo3_${package}_$arch.deb"
    same_as_recorded "$arch" "$DEBIAN/vemo3-dbgsym_${package}_$arch.deb"
done

# What the second build varies, in reprotest's words. Not varied: the number of CPUs (on two, the
# second build would take twice as long on one) and the user (it needs a second account with
# sudo rights).
VARY="-all,+environment,+build_path,+kernel,+aslr,+time,+fileordering,+home,+locales,+exec_path"
VARY+=",+timezone,+umask,time.faketimes+=+1days+1hours,locales.locale+=ru_RU.UTF-8"

# compare NAME CONTROL_FOLDER ARTIFACTS BUILD_COMMAND SOURCE [VIRTUAL_SERVER...]
# CONTROL_FOLDER/source-root holds the release's ARTIFACTS (a shell pattern, relative to the
# source's root); reprotest makes them again from SOURCE with BUILD_COMMAND, and keeps what it made
# in $work/store-NAME.
compare() {
    local name="$1" control="$2" artifacts="$3" command="$4" source="$5" start="$SECONDS"
    shift 5
    echo "== $name: the second build, and its bytes against the release's"
    if reprotest --verbosity 1 --min-cpus "$(nproc)" --vary="$VARY" --control-build "$control" \
            --store-dir "$work/store-$name" --diffoscope-arg=--exclude-directory-metadata=yes \
            --diffoscope-arg=--max-text-report-size=262144 \
            -c "$command" "$source" "$artifacts" -- "$@" >"$work/$name.log" 2>&1; then
        grep -E 'variation:' "$work/$name.log" | sed "s/^INFO:reprotest.build:/  [second build: $name] /"
        (cd "$control/source-root" && find . -type f -printf '%P\n' | sort | xargs sha256sum |
             sed 's/^/  the same: /')
        echo "$name: reproducible ($((SECONDS - start)) s)"
    else
        sed "s/^/[second build: $name] /" "$work/$name.log"
        echo "$name: NOT reproducible (the report above)"
        return 1
    fi
}

# control NAME FILE...: the release's files, as reprotest expects them: by their path under
# source-root/ (the FILEs' paths relative to dist/ or to the clone); prints where.
control() {
    local control="$work/control-$1" file
    shift
    for file in "$@"; do
        mkdir -p "$control/source-root/$(dirname "$file")"
        cp -a "$DIST/$(basename "$file")" "$control/source-root/$file"
    done
    echo "$control"
}

# The source tarball and the Debian source package: made again at another path, a day later, with
# another umask, locale and time zone.
echo "== the source tarball and the Debian source package, made again"
mkdir -p "$work/source-again"
(
    cd "$work/source-again"
    umask 0002
    LC_ALL=ru_RU.UTF-8 TZ=GMT-14 NO_FAKE_STAT=1 faketime +1days+1hours \
        "$ROOT/scripts/debian-source.sh" "$work/source-again" >/dev/null
)
for file in "vemo3-$version.tar.gz" "vemo3_$version.orig.tar.gz" "vemo3_$package.dsc" \
            "vemo3_$package.debian.tar.xz" "vemo3_${package}_source.changes"; do
    same_as_release "$work/source-again/$file"
done

# The Debian packages: reprotest in a copy of the clean system the first build used, with what
# the variations need (faketime, disorderfs, the locales), its own /proc and the machine's
# devices (/dev/fuse for disorderfs). The source package goes in alone. The debug symbols, which
# the release does not carry, come from the first build, whose record the release's .buildinfo is
# (checked above).
mkdir -p "$chroot" "$work/dsc"
tar -C "$chroot" -xf "$("$ROOT/scripts/debian-chroot.sh" repro)"
cp "$DIST/vemo3_$version.orig.tar.gz" "$DIST/vemo3_$package.dsc" \
    "$DIST/vemo3_$package.debian.tar.xz" "$work/dsc/"
mount -t proc proc "$chroot/proc"
mount --rbind /dev "$chroot/dev"
# The folder's own name varies with the build's path, as in reprotest's own recipe. The packages'
# time is debian/changelog's, as in every Debian build, not the commit's.
build_deb() {
    echo "unset SOURCE_DATE_EPOCH VEMO_VERSION &&" \
         "dpkg-source -x vemo3_$package.dsc \"\$(basename \"\$PWD\")\" &&" \
         "cd \"\$(basename \"\$PWD\")\" &&" \
         "DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage --no-sign -b $1"
}
for arch in amd64 arm64; do
    control="$(control "debian-$arch" "vemo3_${package}_$arch.deb")"
    cp -a "$DEBIAN/vemo3-dbgsym_${package}_$arch.deb" "$control/source-root/"
    options=-Pnocheck
    [ "$arch" = amd64 ] || options="-a$arch -Pcross,nocheck"
    compare "debian-$arch" "$control" "*_$arch.deb" "$(build_deb "$options")" "$work/dsc" \
        chroot "$chroot" || failed+=("the $arch package")
done

# Windows and the web: reprotest on this machine, from the source tarball unpacked; the static Qt
# builds come from the cache, which the home folder's variation must not hide.
tar -C "$work" -xzf "$DIST/vemo3-$version.tar.gz"
source="$work/vemo3-$version"
artifacts=(build-windows/Vemo3-"$version"-setup.exe build-windows/Vemo3-"$version"-windows.zip)
compare windows "$(control windows "${artifacts[@]}")" "${artifacts[*]}" \
    "XDG_CACHE_HOME=$CACHE VEMO_VERSION=$version scripts/windows-build.sh" "$source" null ||
    failed+=(Windows)
artifacts=(build-web/Vemo3-"$version"-web.zip)
compare web "$(control web "${artifacts[@]}")" "${artifacts[*]}" \
    "XDG_CACHE_HOME=$CACHE VEMO_VERSION=$version scripts/web-build.sh" "$source" null ||
    failed+=(web)

# A build with the package's tests gives the same package as the release's, built without them.
if [ -n "$with_tests" ]; then
    echo "== the amd64 package built with its tests ($with_tests), against the release's"
    if grep -h 'tests passed' "$with_tests/vemo3_${package}_amd64.build" >"$work/tests-run"; then
        sed 's/^/  its tests: /' "$work/tests-run"
        same_as_release "$with_tests/vemo3_${package}_amd64.deb"
        same_as_recorded amd64 "$with_tests/vemo3-dbgsym_${package}_amd64.deb"
    else
        echo "  the build in $with_tests ran no tests"
        failed+=("the build with the tests")
    fi
fi

if ((${#failed[@]})); then
    echo "Not reproducible: ${failed[*]}" >&2
    exit 1
fi
echo "Every file of the release is the same in a second build."
