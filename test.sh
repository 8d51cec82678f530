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
#      built by sbuild in a clean Debian 12 system for amd64 (its own tests, step 1's, skipped) and
#      arm64, the Windows files and the site, with SHA256SUMS. The clean systems are made the
#      first time, beside steps 1 to 6, and kept beside the Qt builds;
#   8. the release's Debian packages checked (scripts/check-release.sh): lintian, their trees and
#      the launcher, and autopkgtest in a bare Debian 12 system, beside step 9;
#   9. every file of the release built a second time, otherwise, and compared byte for byte
#      (scripts/reproducible.sh).
# Each background job runs in a process group of its own, which a failure ends.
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
# a failure, or the end, ends each group whole, mmdebstrap, autopkgtest, reprotest and all they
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

if [ -z "${VEMO_QUICK:-}${VEMO_FAIL_EARLY:-}" ]; then
    echo "== a run that fails leaves nothing running"
    "$ROOT/scripts/failed-run-leaves-nothing.py"
fi

# The clean Debian 12 systems of steps 7 to 9 are made, the first time, while steps 1 to 6 run:
# making them mostly waits for the archive and the disk.
make_systems() {
    local kind
    for kind in build repro test; do
        "$ROOT/scripts/debian-chroot.sh" "$kind" >/dev/null
    done
}
if [ -z "${VEMO_QUICK:-}" ]; then
    in_background "$scratch/systems.log" make_systems
    systems=$!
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

echo "== the clean Debian 12 systems (made beside the steps above the first time)"
systems_status=0
wait "$systems" || systems_status=$?
cat "$scratch/systems.log"
[ "$systems_status" -eq 0 ] || exit "$systems_status"
for kind in build repro test; do
    "$ROOT/scripts/debian-chroot.sh" "$kind"
done

# The package's own tests are step 1's tests, which passed there: the package build skips them
# here (scripts/debian-build.sh runs them when called alone).
echo "== the release: the Debian packages built in a clean system, the Windows files and the site"
DEB_BUILD_OPTIONS=nocheck "$ROOT/scripts/release.sh" --snapshot

# The checks of the packages mostly wait (for apt, for the program on its display), so they run
# beside the second builds; their log follows.
echo "== the release's Debian packages: lintian, their trees, autopkgtest (beside the next step)"
in_background "$scratch/checks.log" "$ROOT/scripts/check-release.sh"
checks=$!

echo "== every file of the release built a second time and compared"
status=0
"$ROOT/scripts/reproducible.sh" || status=$?
checks_status=0
wait "$checks" || checks_status=$?
echo "== the release's Debian packages: lintian, their trees, autopkgtest"
cat "$scratch/checks.log"
[ "$checks_status" -eq 0 ] || { echo "The packages' checks failed." >&2; exit "$checks_status"; }
exit "$status"
