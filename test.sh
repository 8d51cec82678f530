#!/usr/bin/env bash
# Sets up what is missing, builds with warnings as errors, and runs every test headless.
set -euo pipefail
export CMAKE_EXTRA="${CMAKE_EXTRA:-} -DVEMO_WERROR=ON"
source "$(dirname "$0")/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
