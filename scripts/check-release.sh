#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages built for a release of Debian (scripts/debian-build.sh, and
# scripts/release.sh for Debian 12) as a distribution would:
#   lintian of that release on the source package and on each build, every tag shown (--pedantic,
#     --display-info, --display-experimental, and the overrides with their reasons): an error or
#     a warning fails, and so does a report that leaves out a file it was given
#     (scripts/lintian-report.py). Debian 12's lintian is the machine's; another release's runs
#     in a copy of a clean system of that release with lintian (scripts/debian-chroot.sh lint);
#   each .deb unpacked and its tree checked (packaging/check-package.sh): files, desktop entry,
#     AppStream, icons, changelog, the launcher's first and later starts, the dependencies;
#   autopkgtest: the package's own tests (debian/tests) run on the amd64 package installed in a
#     bare system of each release named (scripts/debian-chroot.sh test; by default the release it
#     was built for), where only what the package and its tests declare is installed. The
#     testbeds run side by side: they mostly wait for the archive.
# The packages are the one version in the build folder: build-debian/ for Debian 12, otherwise
# build-debian-<release>/ (or $DEBIAN_BUILD_DIR).
# Usage: scripts/check-release.sh [BUILT_FOR [TESTBED...]]
#   scripts/check-release.sh                        Debian 12's packages, tested on Debian 12
#   scripts/check-release.sh bookworm bookworm trixie   ... and on Debian 13 too
#   scripts/check-release.sh trixie                 the packages built in Debian 13
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
release="${1:-bookworm}"
shift || true
testbeds=("$@")
((${#testbeds[@]})) || testbeds=("$release")
for name in "$release" "${testbeds[@]}"; do
    case "$name" in
        bookworm | trixie | sid) ;;
        *) echo "usage: $0 [bookworm|trixie|sid [TESTBED...]]" >&2; exit 2 ;;
    esac
done
if [ "$release" = bookworm ]; then
    DEBIAN="${DEBIAN_BUILD_DIR:-$ROOT/build-debian}"
else
    DEBIAN="${DEBIAN_BUILD_DIR:-$ROOT/build-debian-$release}"
fi
"$ROOT/scripts/setup.sh" debian
dscs=("$DEBIAN"/vemo3_*.dsc)
[ "${#dscs[@]}" -eq 1 ] && [ -f "${dscs[0]}" ] ||
    { echo "$DEBIAN holds no one source package: ${dscs[*]}" >&2; exit 1; }
package="$(basename "${dscs[0]}" .dsc)"
package="${package#vemo3_}"
scratch="$(mktemp -d)"
trap 'rm -rf --one-file-system "$scratch"' EXIT
trap 'exit 143' TERM

arches=()
for deb in "$DEBIAN"/vemo3_"$package"_*.deb; do
    [ -f "$deb" ] || continue
    arch="${deb##*_}"
    arches+=("${arch%.deb}")
done
((${#arches[@]})) || { echo "no package of vemo3 $package in $DEBIAN" >&2; exit 1; }

# lintian, the release's own, with every tag shown, as JSON: the report names each file that
# lintian read (a run that read nothing says nothing, and must not pass for a clean one). Its exit
# status, in lint_status, is 1 on an error tag, which the report shows, and 2 when it could not
# run.
# lint OUT.json CHANGES
LINTIAN_OPTIONS=(--pedantic --display-info --display-experimental --show-overrides
                 --tag-display-limit 0 --exp-output format=json)
machine="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
lint() {
    local out="$1" changes="$2" root="$scratch/lint"
    lint_status=0
    if [ "$release" = "$machine" ]; then
        lintian "${LINTIAN_OPTIONS[@]}" "$changes" >"$out" 2>"$out.log" || lint_status=$?
        return
    fi
    if [ ! -d "$root" ]; then
        mkdir -p "$root"
        tar -C "$root" -xf "$("$ROOT/scripts/debian-chroot.sh" lint "$release")"
        mkdir "$root/packages"
        cp "$DEBIAN"/vemo3*_"$package"* "$DEBIAN"/vemo3_"${package%-*}".orig.tar.gz "$root/packages/"
    fi
    # Its own mount namespace: /proc goes away with it.
    unshare --mount --propagation private -- sh -ec '
        root="$1"
        shift
        mount -t proc proc "$root/proc"
        chroot "$root" sh -c "cd /packages && exec lintian \"\$@\"" sh "$@"' \
        sh "$root" "${LINTIAN_OPTIONS[@]}" "$(basename "$changes")" >"$out" 2>"$out.log" ||
        lint_status=$?
}

echo "== lintian of $release ($([ "$release" = "$machine" ] && lintian --version ||
                               echo "in a clean $release system")) on vemo3 $package:" \
     "the source package and the ${arches[*]} builds"
# Each .changes on its own, so that each gets its own checks too. An overridden tag is shown with
# its reason and fails nothing.
changes_files=("vemo3_${package}_source.changes")
for arch in "${arches[@]}"; do
    changes_files+=("vemo3_${package}_$arch.changes")
done
for changes in "${changes_files[@]}"; do
    echo "lintian $changes:"
    lint "$scratch/lintian.json" "$DEBIAN/$changes"
    grep -v '^running with root privileges' "$scratch/lintian.json.log" | sed 's/^/  /' || true
    if [ "$lint_status" -gt 1 ] ||
        ! "$ROOT/scripts/lintian-report.py" "$scratch/lintian.json" "$DEBIAN/$changes" |
            sed 's/^/  /'; then
        echo "lintian reports errors or warnings on $changes, or read nothing" >&2
        exit 1
    fi
done

for arch in "${arches[@]}"; do
    echo "== the $arch package's tree"
    "$ROOT/packaging/check-package.sh" "$DEBIAN/vemo3_${package}_$arch.deb"
done

# autopkgtest on each testbed, side by side; each one's log follows, in order.
echo "== autopkgtest: the installed amd64 package (built in $release) in a bare system of" \
     "${testbeds[*]}"
pids=()
for testbed in "${testbeds[@]}"; do
    out="$scratch/autopkgtest-$testbed"
    mkdir -p "$out"
    (
        system="$("$ROOT/scripts/debian-chroot.sh" test "$testbed")"
        start="$SECONDS"
        # -U: the bare system holds no package lists; apt fetches them from its archive.
        autopkgtest -U --output-dir "$out/output" --summary-file "$out/summary" \
            "$DEBIAN/vemo3_${package}_amd64.deb" "$DEBIAN/vemo3_$package.dsc" \
            -- unshare --release "$testbed" --arch amd64 --tarball "$system"
        echo "took $((SECONDS - start)) s"
    ) >"$out/log" 2>&1 &
    pids+=($!)
done
failed=()
for i in "${!testbeds[@]}"; do
    testbed="${testbeds[$i]}"
    out="$scratch/autopkgtest-$testbed"
    status=0
    wait "${pids[$i]}" || status=$?
    if [ "$status" -ne 0 ]; then
        sed "s/^/[autopkgtest $testbed] /" "$out/log"
        echo "autopkgtest on $testbed failed (exit code $status)" >&2
        failed+=("$testbed")
        continue
    fi
    # What each test said of itself, and autopkgtest's verdict.
    echo "on $testbed ($(grep "^took " "$out/log" || true)):"
    grep -E 'first start, six conversions|^help files: ' "$out/log" | sort -u | sed 's/^/  /'
    sed 's/^/  /' "$out/summary"
done
((${#failed[@]} == 0)) || exit 1
