#!/usr/bin/env bash
# Peak heap of one read cycle of a 10 MiB cue document (valgrind --tool=massif),
# split into the handle's buffers, TinyXML's tree and this program's own two
# copies of the document, each as a multiple of the document's size.
# Usage: bench/memory.sh [DOCUMENT]   (default mib:10)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require_packages.sh
require_packages valgrind
bench=${QEB_BENCH:-build/bench/qeb_subparse_bench}
document=${1:-mib:10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=massif --massif-out-file="$work/massif" "$bench" --once read_cycle "$document" 1 \
    >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
line=$(grep '^document ' "$work/log")
echo "$line"
peak=$(awk -F= '/^mem_heap_B=/ { if ($2 > peak) peak = $2 } END { print peak }' "$work/massif")
# The numbers of the line, in order: document, input, arrays, strings, copies.
read -r size input arrays strings copies < <(grep -oE '[0-9]+ ?(bytes|\()' <<<"$line" | grep -oE '[0-9]+' | tr '\n' ' '; echo)
awk -v peak="$peak" -v size="$size" -v input="$input" -v arrays="$arrays" -v strings="$strings" -v copies="$copies" 'BEGIN {
    handle = input + arrays + strings
    tree = peak - copies - handle
    printf "peak heap %d bytes; without this program'"'"'s copies %d (%.2fx the document)\n", peak, peak - copies, (peak - copies) / size
    printf "  handle buffers %d (%.2fx): input %.2fx, arrays %.2fx, strings %.2fx\n", handle, handle / size, input / size, arrays / size, strings / size
    printf "  TinyXML tree (the rest) %d (%.2fx)\n", tree, tree / size
}'
