#!/usr/bin/env bash
# Runs the whole test suite of the build in build/ (building it first if
# needed), each test with a time limit.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || scripts/build.sh
cmake --build build -j"$(nproc)"
# The slowest test takes about 5 s on two cores; a test still running after
# 300 s has hung and fails the run (install_and_consume sets its own limit).
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
