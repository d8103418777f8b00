#!/usr/bin/env bash
# CI: the README's main-job command (scripts/demo.sh, which sets up and
# builds the default preset itself) shows the example's cues, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/../.."
expected=tools/tests/expected/clock-times.table
if ! scripts/demo.sh 2>/dev/null | cmp -s - "$expected"; then
    echo "scripts/demo.sh does not print $expected" >&2
    exit 1
fi
echo "demo: prints $expected"
