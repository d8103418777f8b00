#!/usr/bin/env bash
# CI: the benchmark (preset default) runs once at the smallest size: a
# smoke run that proves it works and hands out each document's expected
# conversion, with no timing assertion.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/require_packages.sh
require_packages "${QEB_BUILD_PACKAGES[@]}"
cmake --preset default >/dev/null
cmake --build --preset default -j"$QEB_JOBS" --target qeb_subparse_bench
bench=build/bench/qeb_subparse_bench
[ -x "$bench" ] || { echo "benchmark not built: $bench" >&2; exit 1; }
out=$("$bench" --benchmark_filter='cues:100(/|$)' --benchmark_min_time=0)
echo "$out"
# A benchmark that skips with an error still exits 0.
if grep -q "ERROR OCCURRED" <<<"$out"; then exit 1; fi
grep -q "^read_cycle/cues:100/" <<<"$out"
"$bench" --once read_cycle cues:100 1
echo "benchmark smoke run: ok"
