# The benchmark builds with the rest and runs once at the smallest size: a
# smoke run that proves it works, with no timing assertion.
set -euo pipefail
cd "$(dirname "$0")/../.."
bench=build/bench/qeb_subparse_bench
[ -x "$bench" ] || { echo "benchmark not built: $bench" >&2; exit 1; }
out=$("$bench" --benchmark_filter='cues:100(/|$)' --benchmark_min_time=0)
echo "$out"
# A benchmark that skips with an error still exits 0.
if grep -q "ERROR OCCURRED" <<<"$out"; then exit 1; fi
grep -q "^read_cycle/cues:100/" <<<"$out"
"$bench" --once read_cycle cues:100 1
echo "benchmark smoke run: ok"
