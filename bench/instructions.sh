#!/usr/bin/env bash
# Instructions per operation, counted by valgrind --tool=callgrind, which
# gives the same count on a busy machine as on an idle one. Collects only
# inside the benchmark's measured* functions (a warm-up run comes first), so
# the counts are those of one bare TinyXML parse and one read cycle.
# Usage: bench/instructions.sh [DOCUMENT...]   (default: all the benchmark's)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require_packages.sh
require_packages valgrind
bench=${QEB_BENCH:-build/bench/qeb_subparse_bench}
repeat=${QEB_REPEAT:-2}
documents=("$@")
[ ${#documents[@]} -gt 0 ] || documents=(cues:100 cues:1000 cues:10000 cues:100000 deep long)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# instructions OPERATION DOCUMENT: instructions of one run.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='qeb_bench::*measured*' \
        "$bench" --once "$1" "$2" "$repeat" >/dev/null 2>"$work/log" || { cat "$work/log" >&2; return 1; }
    awk -v repeat="$repeat" '/^summary:/ { printf "%.0f\n", $2 / repeat }' "$work/out"
}

printf '%-12s %15s %15s %15s %10s\n' document memcpy tinyxml read_cycle ratio
for document in "${documents[@]}"; do
    copy=$(instructions memcpy "$document")
    bare=$(instructions tinyxml "$document")
    cycle=$(instructions read_cycle "$document")
    awk -v d="$document" -v m="$copy" -v b="$bare" -v c="$cycle" \
        'BEGIN { printf "%-12s %15.0f %15.0f %15.0f %10.3f\n", d, m, b, c, c / b }'
done
copy=$(instructions memcpy br)
send=$(instructions send_data br)
awk -v m="$copy" -v s="$send" \
    'BEGIN { printf "send_data of 1 MiB with 10000 <br/>: %.0f instructions, memcpy of 1 MiB: %.0f, ratio %.2f\n", s, m, s / m }'
