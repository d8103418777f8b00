#!/usr/bin/env bash
# Builds the benchmark as committed at HEAD against the library sources (src/)
# of another commit, so that the instructions of a read cycle can be set
# side by side for each step of a change with one and the same benchmark.
# Prints the benchmark's path, for QEB_BENCH=... bench/instructions.sh.
# Usage: bench/at_commit.sh COMMIT
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse --short "${1:?usage: bench/at_commit.sh COMMIT}")
tree=build-at-$commit
rm -rf "$tree"
mkdir -p "$tree"
git archive HEAD | tar -x -C "$tree"
rm -rf "$tree/src"
git archive "$commit" src | tar -x -C "$tree"
cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$tree/build" -j4 --target qeb_subparse_bench >/dev/null
echo "$tree/build/bench/qeb_subparse_bench"
