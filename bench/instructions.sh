#!/usr/bin/env bash
# Instructions per operation, counted by valgrind --tool=callgrind, which
# gives the same count on a busy machine as on an idle one. Collects only
# inside the benchmark's measured* functions (a warm-up run comes first), so
# the counts are those of one bare TinyXML parse (of the text, and of the
# text with its line-break tags rewritten as the read cycle parses it) and
# one read cycle. callgrind counts each byte a `rep movsb` moves as one
# instruction, so memcpy's count is about its byte count: for scale only.
# Usage: bench/instructions.sh [DOCUMENT...]   (default: all the benchmark's)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require_packages.sh
require_packages valgrind
bench=${QEB_BENCH:-build/bench/qeb_subparse_bench}
repeat=${QEB_REPEAT:-2}
documents=("$@")
[ ${#documents[@]} -gt 0 ] || documents=(cues:100 cues:1000 cues:10000 cues:100000 deep long styled attributes cjk lyrics)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# instructions OPERATION DOCUMENT: instructions of one run.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='qeb_bench::*measured*' \
        "$bench" --once "$1" "$2" "$repeat" >/dev/null 2>"$work/log" || { cat "$work/log" >&2; return 1; }
    awk -v repeat="$repeat" '/^summary:/ { printf "%.0f\n", $2 / repeat }' "$work/out"
}

printf '%-12s %15s %15s %17s %15s %10s %12s\n' document memcpy tinyxml tinyxml_rewritten read_cycle ratio vs_rewritten
for document in "${documents[@]}"; do
    copy=$(instructions memcpy "$document")
    bare=$(instructions tinyxml "$document")
    rewritten=$(instructions tinyxml_rewritten "$document")
    cycle=$(instructions read_cycle "$document")
    awk -v d="$document" -v m="$copy" -v b="$bare" -v r="$rewritten" -v c="$cycle" \
        'BEGIN { printf "%-12s %15.0f %15.0f %17.0f %15.0f %10.3f %12.3f\n", d, m, b, r, c, c / b, c / r }'
done
send=$(instructions send_data br)
printf 'send_data of 1 MiB with 10000 <br/>: %s instructions\n' "$send"
