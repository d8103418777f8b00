#!/usr/bin/env bash
# subparse --chunk 1 against the plain C loop of 1-byte SUB_Parse_SendData
# calls (tool_chunk_loop.c) on the same 1 MiB document: the tool's own
# share must stay small, within 3 times the loop's time. Each side runs
# three times and its best time counts. Run by hand:
#   bench/tool_chunk.sh [BUILD_DIR]      (default build/; QEB_TOOL=PROGRAM
#   times another build of the tool against the same loop)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool=${QEB_TOOL:-$build/tools/subparse}
loop=$build/bench/qeb_tool_chunk_loop
for program in "$tool" "$loop"; do
    [ -x "$program" ] || { echo "not built: $program" >&2; exit 1; }
done

document=$(mktemp --suffix=.ttml)
trap 'rm -f "$document"' EXIT
# Timed paragraphs, one a line, until the document holds 1 MiB.
awk 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>"
    size = 0
    for (n = 0; size < 1048576 - 40; ++n) {
        s = n % 3600
        line = sprintf("<p begin=\"%02d:%02d:%02d:00\" end=\"%02d:%02d:%02d:15\">Cue number %d, with a<br/>line break.</p>",
                       int(s / 3600), int(s / 60) % 60, s % 60, int(s / 3600), int(s / 60) % 60, s % 60, n)
        print line
        size += length(line) + 1
    }
    print "</div></body></tt>"
}' >"$document"

best_of_three() {
    local best="" seconds
    for _ in 1 2 3; do
        seconds=$("$@")
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    done
    echo "$best"
}
tool_seconds() {
    local TIMEFORMAT=%3R
    { time "$tool" --chunk 1 -o /dev/null "$document" >/dev/null 2>&1; } 2>&1
}
loop_seconds() { "$loop" "$document" 2>/dev/null; }

tool_time=$(best_of_three tool_seconds)
loop_time=$(best_of_three loop_seconds)
ratio=$(awk -v t="$tool_time" -v l="$loop_time" 'BEGIN { printf "%.2f", t / l }')
echo "document: $(wc -c <"$document") bytes"
echo "subparse --chunk 1: ${tool_time} s; C loop of 1-byte sends: ${loop_time} s; ratio ${ratio}"
awk -v r="$ratio" 'BEGIN { exit !(r <= 3) }' || { echo "the tool takes more than 3 times the loop's time" >&2; exit 1; }
