#!/usr/bin/env bash
# Runs the whole test suite of the build in build/ (building it first if
# needed), each test with a time limit.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require_packages.sh
[ -f build/CMakeCache.txt ] || scripts/build.sh
cmake --build --preset default -j"$QEB_JOBS"
# The slowest test takes about 5 s on two cores; a test still running after
# 300 s (the preset's limit) has hung and fails the run (install_and_consume
# sets its own limit).
ctest --preset default -j"$QEB_JOBS"
