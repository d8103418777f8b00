#!/usr/bin/env bash
# The main job in one command: sets up and builds (scripts/build.sh, whose
# progress goes to standard error), then runs subparse on an example, or on
# the files and options given, showing the cues a player gets.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >&2
if [ $# -eq 0 ]; then
    set -- examples/clock-times.ttml
fi
build/tools/subparse "$@"
