#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, then runs every check headless:
#   0. a run of this script made to fail in its first step, with its background jobs at work,
#      leaves no process behind (scripts/failed-run-leaves-nothing.py);
#   1. the build with warnings as errors, and all tests through ctest;
#   2. other CPUs under qemu (scripts/cross-test.sh): for arm64 the program, its tests, the real
#      program driven on a virtual display and its package; the core and its tests for i386,
#      armhf and big-endian s390x;
#   3. the same tests as in 1 built with clang, with AddressSanitizer and
#      UndefinedBehaviorSanitizer;
#   4. each fuzzer for a minute (fuzz/run.sh);
#   5. the program for Windows, with its installer, and its tests under wine on a virtual display
#      (scripts/windows-build.sh --test). Qt for Windows is built the first time, about 15
#      minutes on 2 cores, and kept in ~/.cache/vemo3 for later runs;
#   6. the program as a web page (scripts/web-build.sh --test): the core tests under node, and the
#      page served on 127.0.0.1 and driven in headless Chromium. Qt for the browser is built the
#      first time, about 10 minutes, and kept beside Qt for Windows;
#   7. a snapshot release (scripts/release.sh --snapshot) into dist/, every file under the
#      snapshot version that names the commit: the source tarball, the Debian source package
#      built by sbuild in a clean Debian 12 system for amd64 (its own tests, step 1's, skipped)
#      and arm64 with both .buildinfo files, the Windows files and the site, with SHA256SUMS;
#   8. the release's Debian packages checked (scripts/check-release.sh): lintian, their trees and
#      the launcher, and autopkgtest of the amd64 package in bare Debian 12 and Debian 13
#      systems, beside step 9;
#   9. dist/ checked against SHA256SUMS, then every file of it built a second time, otherwise,
#      and compared byte for byte (scripts/reproducible.sh), and the amd64 package built with its
#      tests compared with the one built without them.
# Beside the steps, in the background: the clean Debian 12 and 13 systems (made the first time,
# and again when the archive changes), then the release's Debian packages (which step 7 takes),
# the amd64 package built with its tests in Debian 12 (for step 9), and in Debian 13 (Qt 6.8,
# GCC 14), checked there by Debian 13's lintian and autopkgtest. Each background job runs in a
# process group of its own, which a failure ends.
# VEMO_QUICK=1 runs the first step only, for a quick look while working.
# VEMO_FAIL_EARLY=SECONDS makes the first step fail on purpose after SECONDS (step 0's run).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
export QT_QPA_PLATFORM=offscreen
"$ROOT/scripts/setup.sh" test

# Configures and builds everything in one folder. Tests are named on: run.sh may have configured
# build/ without them. A new folder uses Ninja, as run.sh does; a configured one keeps its own.
build() {
    local dir="$1"
    shift
    local generator=()
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S "$ROOT" -B "$dir" "${generator[@]}" -DVEMO_BUILD_TESTS=ON "$@"
    cmake --build "$dir" -j "$(nproc)"
}

scratch="$(mktemp -d)"
# Every clean Debian system of the run is of one state of the archive (scripts/debian-chroot.sh).
export VEMO_ARCHIVE_STATE_DIR="$scratch/archive-state"

# The background jobs, each in a process group of its own (job control is on while one starts):
# a failure, or the end, ends each group whole, sbuild, mmdebstrap, autopkgtest and all they
# started. TERM first, so that they remove what they were making; what is still there after a
# minute is killed.
groups=()
alive() {
    ps -eo pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}
stop_jobs() {
    local group deadline=$((SECONDS + 60))
    for group in "${groups[@]}"; do
        kill -TERM -- "-$group" 2>/dev/null || true
    done
    for group in "${groups[@]}"; do
        while alive "$group" && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.5
        done
        kill -KILL -- "-$group" 2>/dev/null || true
    done
}
trap 'stop_jobs; rm -rf "$scratch"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
# in_background LOG COMMAND...: starts COMMAND, its output into LOG; its process (and group) is $!.
in_background() {
    local log="$1"
    shift
    set -m
    "$@" >"$log" 2>&1 &
    set +m
    groups+=("$!")
}
# wait_for MARKER GROUP: until the background job GROUP writes its status into MARKER, a step of
# its own; fails with that status, or when the job ended without it.
wait_for() {
    until [ -s "$1" ]; do
        if ! alive "$2"; then
            [ -s "$1" ] || return 1
        fi
        sleep 2
    done
    return "$(cat "$1")"
}

if [ -z "${VEMO_QUICK:-}${VEMO_FAIL_EARLY:-}" ]; then
    echo "== a run that fails leaves nothing running"
    "$ROOT/scripts/failed-run-leaves-nothing.py"
fi

# The clean Debian 12 and 13 systems of steps 7 to 9 are made, the first time and when the archive
# has changed, while steps 1 to 6 run: making them mostly waits for the archive and the disk.
make_systems() {
    local release kind status=0
    for release in bookworm trixie; do
        for kind in build repro test lint; do
            case "$release:$kind" in
                trixie:repro | bookworm:lint) continue ;;
            esac
            "$ROOT/scripts/debian-chroot.sh" "$kind" "$release" >/dev/null ||
                { status=$?; break 2; }
        done
    done
    echo "$status" >"$scratch/systems.done"
    return "$status"
}
# Then, at the lowest priority, so that the steps keep the cores and these take what they leave,
# the Debian builds: the release's packages, as step 7 builds them (it takes them as they are,
# from the same source package); the amd64 package built with its tests in Debian 12, which step
# 9 compares with the release's, built without them; and the package built with its tests in
# Debian 13, where Debian 13's lintian and autopkgtest check it.
debian_builds() {
    local status=0
    wait_for "$scratch/systems.done" "$systems" || { echo "no clean systems: no builds"; return 1; }
    DEB_BUILD_OPTIONS=nocheck nice -n 19 "$ROOT/scripts/debian-build.sh" \
        >"$scratch/release-debian.log" 2>&1 || status=$?
    echo "$status" >"$scratch/release-debian.done"
    [ "$status" -eq 0 ] || return "$status"
    DEBIAN_BUILD_DIR="$ROOT/build-debian-tests" nice -n 19 "$ROOT/scripts/debian-build.sh" amd64 \
        >"$scratch/tests.log" 2>&1 || status=$?
    echo "$status" >"$scratch/tests.done"
    [ "$status" -eq 0 ] || return "$status"
    echo "== Debian 13: the package built with its tests, lintian of Debian 13, its tree," \
         "autopkgtest"
    nice -n 19 "$ROOT/scripts/debian-build.sh" --release trixie
    nice -n 19 "$ROOT/scripts/check-release.sh" trixie
}
if [ -z "${VEMO_QUICK:-}" ]; then
    in_background "$scratch/systems.log" make_systems
    systems=$!
    in_background "$scratch/builds.log" debian_builds
    builds=$!
fi

echo "== build and tests"
if [ -n "${VEMO_FAIL_EARLY:-}" ]; then
    sleep "$VEMO_FAIL_EARLY"
    echo "the first step fails here on purpose (VEMO_FAIL_EARLY)" >&2
    exit 1
fi
build "$ROOT/build" -DVEMO_WERROR=ON -DVEMO_BUILD_BENCH=ON
ctest --no-tests=error --test-dir "$ROOT/build" --output-on-failure -j "$(nproc)"
[ -n "${VEMO_QUICK:-}" ] && exit 0

echo "== other CPUs: arm64, i386, armhf, s390x"
"$ROOT/scripts/cross-test.sh"

# The second compiler keeps the sources to the standard, not to one compiler's reading of it.
echo "== tests built with clang, under AddressSanitizer and UndefinedBehaviorSanitizer"
build "$ROOT/build-asan" -DVEMO_WERROR=ON -DVEMO_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Packaging and the source checks say nothing about memory; they ran above.
ctest --no-tests=error --test-dir "$ROOT/build-asan" --output-on-failure -j "$(nproc)" \
    -E 'clang_format|licence_headers|include_layers|default_settings_beside_program'

echo "== fuzzers"
"$ROOT/fuzz/run.sh" "${VEMO_FUZZ_SECONDS:-60}"

echo "== Windows build and its tests under wine"
"$ROOT/scripts/windows-build.sh" --test

echo "== the web page: its build, and its tests under node and in headless Chromium"
"$ROOT/scripts/web-build.sh" --test

echo "== the clean Debian 12 and 13 systems (made beside the steps above when missing)"
systems_status=0
wait "$systems" || systems_status=$?
cat "$scratch/systems.log"
[ "$systems_status" -eq 0 ] || exit "$systems_status"
for release in bookworm trixie; do
    for kind in build repro test lint; do
        case "$release:$kind" in
            trixie:repro | bookworm:lint) continue ;;
        esac
        "$ROOT/scripts/debian-chroot.sh" "$kind" "$release"
    done
done

# The package's own tests are step 1's tests, which passed there: the package build skips them
# here; the build beside the steps runs them (and step 9 compares the two packages). The Debian
# packages were built beside the steps above, from the same source package in the same system.
echo "== the release's Debian packages, built in a clean system beside the steps above"
debian_status=0
wait_for "$scratch/release-debian.done" "$builds" || debian_status=$?
cat "$scratch/release-debian.log"
[ "$debian_status" -eq 0 ] || { echo "The release's Debian builds failed." >&2; exit "$debian_status"; }
echo "== the release: the Debian packages built in a clean system, the Windows files and the site"
DEB_BUILD_OPTIONS=nocheck "$ROOT/scripts/release.sh" --snapshot

# The checks of the packages mostly wait (for apt, for the program on its display), so they run
# beside the second builds; their log follows.
echo "== the release's Debian packages: lintian, their trees, autopkgtest in Debian 12 and 13" \
     "(beside the next step)"
in_background "$scratch/checks.log" "$ROOT/scripts/check-release.sh" bookworm bookworm trixie
checks=$!

echo "== the amd64 package built with its tests in Debian 12 (beside the steps above)"
tests_status=0
wait_for "$scratch/tests.done" "$builds" || tests_status=$?
cat "$scratch/tests.log"
[ "$tests_status" -eq 0 ] || { echo "The build with the tests failed." >&2; exit "$tests_status"; }

echo "== dist/ against SHA256SUMS, and every file of it built a second time and compared"
status=0
"$ROOT/scripts/reproducible.sh" --with-tests "$ROOT/build-debian-tests" || status=$?
checks_status=0
wait "$checks" || checks_status=$?
echo "== the release's Debian packages: lintian, their trees, autopkgtest in Debian 12 and 13"
cat "$scratch/checks.log"
builds_status=0
wait "$builds" || builds_status=$?
echo "== Debian 13 (beside the steps above)"
sed -n '/^== Debian 13/,$p' "$scratch/builds.log"
[ "$checks_status" -eq 0 ] || { echo "The packages' checks failed." >&2; exit "$checks_status"; }
if [ "$builds_status" -ne 0 ]; then
    echo "The build with the tests, or the build or checks in Debian 13, failed." >&2
    exit "$builds_status"
fi
exit "$status"
