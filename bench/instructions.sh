#!/usr/bin/env bash
# Instructions per operation, counted by valgrind --tool=callgrind, which
# gives the same count on a busy machine as on an idle one. Collects only
# inside the benchmark's measured* functions (a warm-up run comes first), so
# the counts are those of one bare TinyXML parse (of the text, and of the
# text with its line-break tags rewritten as the read cycle parses it) and
# one read cycle. callgrind counts each byte a `rep movsb` moves as one
# instruction, so memcpy's count is about its byte count: for scale only.
# The heap's own instructions (glibc's malloc and free) move with the
# heap's state left by what ran before, by several percent of a parse, so
# the last two columns give the ratios without them as well.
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

# instructions OPERATION DOCUMENT: "ALL HEAP" instructions of one run, all
# of them and those inside glibc's allocator.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='qeb_bench::*measured*' \
        "$bench" --once "$1" "$2" "$repeat" >/dev/null 2>"$work/log" || { cat "$work/log" >&2; return 1; }
    local all heap
    all=$(awk '/^summary:/ { print $2 }' "$work/out")
    heap=$(callgrind_annotate --threshold=100 "$work/out" |
        awk '/\/malloc\/(malloc|arena)\.c:/ { gsub(",", "", $1); s += $1 } END { print s + 0 }')
    awk -v all="$all" -v heap="$heap" -v repeat="$repeat" 'BEGIN { printf "%.0f %.0f\n", all / repeat, heap / repeat }'
}

printf '%-12s %13s %15s %17s %15s %8s %12s %11s %13s\n' document memcpy tinyxml tinyxml_rewritten read_cycle ratio \
    vs_rewritten no_heap no_heap_rewr
for document in "${documents[@]}"; do
    read -r copy _ < <(instructions memcpy "$document")
    read -r bare bareHeap < <(instructions tinyxml "$document")
    read -r rewritten rewrittenHeap < <(instructions tinyxml_rewritten "$document")
    read -r cycle cycleHeap < <(instructions read_cycle "$document")
    awk -v d="$document" -v m="$copy" -v b="$bare" -v bh="$bareHeap" -v r="$rewritten" -v rh="$rewrittenHeap" \
        -v c="$cycle" -v ch="$cycleHeap" 'BEGIN {
            printf "%-12s %13.0f %15.0f %17.0f %15.0f %8.3f %12.3f %11.3f %13.3f\n", d, m, b, r, c, c / b, c / r,
                (c - ch) / (b - bh), (c - ch) / (r - rh)
        }'
done
read -r send _ < <(instructions send_data br)
printf 'send_data of 1 MiB with 10000 <br/>: %s instructions\n' "$send"
