#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with every line it writes (standard output and error) led by a label in
# brackets, so that a log of several builds says which build each line comes from. Exits as the
# command does.
# Usage: scripts/labelled.sh LABEL COMMAND [ARGUMENT...]
set -euo pipefail
label="$1"
shift
"$@" 2>&1 | sed -u "s/^/[$label] /"
