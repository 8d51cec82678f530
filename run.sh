#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the converter from the build folder.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (DISPLAY is not set). Start the converter from a desktop session," >&2
    echo "or under a virtual one: xvfb-run ./run.sh" >&2
    exit 1
fi
cd "$BUILD_DIR"
exec ./vemo3
