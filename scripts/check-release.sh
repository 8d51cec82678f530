#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages of a release (scripts/release.sh, scripts/debian-build.sh) as a
# distribution would:
#   lintian on the source package and both builds together, every tag shown (--pedantic,
#     --display-info, --display-experimental, and the overrides with their reasons): an error or
#     a warning fails, and so does a report that leaves out a file it was given
#     (scripts/lintian-report.py);
#   each .deb unpacked and its tree checked (packaging/check-package.sh): files, desktop entry,
#     AppStream, icons, changelog, the launcher's first and later starts, the dependencies;
#   autopkgtest: the package's own tests (debian/tests) run on the amd64 package installed in a
#     bare Debian 12 system of their own (scripts/debian-chroot.sh test), where only what the
#     package and its tests declare is installed.
# Usage: scripts/check-release.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEBIAN="${DEBIAN_BUILD_DIR:-$ROOT/build-debian}"
"$ROOT/scripts/setup.sh" debian
# The packages are the one version in the build folder (scripts/debian-build.sh keeps one).
dscs=("$DEBIAN"/vemo3_*.dsc)
[ "${#dscs[@]}" -eq 1 ] && [ -f "${dscs[0]}" ] ||
    { echo "$DEBIAN holds no one source package: ${dscs[*]}" >&2; exit 1; }
version="$(basename "${dscs[0]}" .dsc)"
version="${version#vemo3_}"  # of the package
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

echo "== lintian on the source package and on the amd64 and arm64 builds"
# Each .changes on its own, so that each gets its own checks too. An overridden tag is shown with
# its reason and fails nothing. The report, lintian's JSON, names each file that lintian read: a
# run that read nothing says nothing, and must not pass for a clean one.
for changes in "vemo3_${version}_source.changes" "vemo3_${version}_amd64.changes" \
               "vemo3_${version}_arm64.changes"; do
    echo "lintian $changes:"
    # It exits 1 on an error tag, which the report shows; 2 when it could not run.
    status=0
    lintian --pedantic --display-info --display-experimental --show-overrides \
        --tag-display-limit 0 --exp-output format=json "$DEBIAN/$changes" >"$scratch/lintian.json" \
        2>"$scratch/lintian.log" || status=$?
    grep -v '^running with root privileges' "$scratch/lintian.log" | sed 's/^/  /' || true
    if [ "$status" -gt 1 ] ||
        ! "$ROOT/scripts/lintian-report.py" "$scratch/lintian.json" "$DEBIAN/$changes" |
            sed 's/^/  /'; then
        echo "lintian reports errors or warnings on $changes, or read nothing" >&2
        exit 1
    fi
done

for arch in amd64 arm64; do
    echo "== the $arch package's tree"
    "$ROOT/packaging/check-package.sh" "$DEBIAN/vemo3_${version}_$arch.deb"
done

echo "== autopkgtest: the installed amd64 package in a bare Debian 12 system"
testbed="$("$ROOT/scripts/debian-chroot.sh" test)"
status=0
# -U: the bare system holds no package lists; apt fetches them from the archive it was made from.
autopkgtest -U --output-dir "$scratch/autopkgtest" --summary-file "$scratch/summary" \
    "$DEBIAN/vemo3_${version}_amd64.deb" "$DEBIAN/vemo3_$version.dsc" \
    -- unshare --release bookworm --arch amd64 --tarball "$testbed" >"$scratch/log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$scratch/log"
    echo "autopkgtest failed (exit code $status)" >&2
    exit 1
fi
# What each test said of itself, and autopkgtest's verdict.
grep -E 'first start, six conversions|^help files: ' "$scratch/log" | sort -u | sed 's/^/  /'
echo "autopkgtest summary:"
sed 's/^/  /' "$scratch/summary"
