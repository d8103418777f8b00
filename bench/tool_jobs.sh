#!/usr/bin/env bash
# subparse -j N against -j 1 over a catalogue of small files (the examples
# and test documents, each in variants with shifted times, several hundred
# in all) and over a few large documents of 10 000 cues each, in the modes
# that take -j. Each run's wall time is the best of three; the outputs of
# -j N and -j 1 are checked to be the same bytes. Run by hand:
#   bench/tool_jobs.sh [BUILD_DIR] [JOBS...]    (default build/, 2 4 6)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
jobs=("${@:-2 4 6}")
read -r -a jobs <<<"${jobs[*]}"
tool=${QEB_TOOL:-$build/tools/subparse}
[ -x "$tool" ] || { echo "not built: $tool" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The catalogue: every example and test document in 24 variants, each in a
# language folder of its own (files share names across folders).
for variant in $(seq 0 23); do
    folder="$work/catalogue/lang$((variant % 6))/set$((variant / 6))"
    mkdir -p "$folder"
    for document in examples/*.ttml tools/tests/documents/*.ttml; do
        # Shift whole seconds of the first clock times so variants differ.
        sed "s/00:00:0\([0-9]\)/00:0$((variant % 10)):0\1/g" "$document" >"$folder/$(basename "$document")"
    done
done
small=$(find "$work/catalogue" -name '*.ttml' | sort)

# Large documents: the generated programme of 10 000 cues that
# tool_scaling.sh times, six of it.
# The generator writes the same bytes each time: made once, copied.
mkdir -p "$work/large"
bench/large_document.sh cues 10000 >"$work/large/feature1.ttml"
for n in 2 3 4 5 6; do
    cp "$work/large/feature1.ttml" "$work/large/feature$n.ttml"
done
large=$(find "$work/large" -name '*.ttml' | sort)

best() {  # best wall time of three runs of "$@", in seconds
    local best=""
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s.%N)
        best=$(echo "$start $end ${best:-999999}" | awk '{ t = $2 - $1; print (t < $3 ? t : $3) }')
    done
    echo "$best"
}

echo "catalogue: $(echo "$small" | wc -l) small files ($(cat $small | wc -c) bytes); large: $(echo "$large" | wc -l) files of 10 000 cues ($(cat $large | wc -c) bytes)"
printf '%-14s %-22s %8s' set mode "-j 1"
for j in "${jobs[@]}"; do printf ' %14s' "-j $j"; done
echo
for set in small large; do
    files=${!set}
    for mode in "--lint" "--lint --summary" "--format html" "--format ttml"; do
        extra=""
        [ "$mode" = "--format ttml" ] && extra="-o $work/out"
        # shellcheck disable=SC2086
        one=$(best "$tool" -j 1 $mode $extra $files)
        # shellcheck disable=SC2086
        "$tool" -j 1 $mode $files ${extra:+-o $work/out1} >"$work/one.out" 2>"$work/one.err" || true
        printf '%-14s %-22s %7.2fs' "$set" "$mode" "$one"
        for j in "${jobs[@]}"; do
            # shellcheck disable=SC2086
            took=$(best "$tool" -j "$j" $mode $extra $files)
            # shellcheck disable=SC2086
            "$tool" -j "$j" $mode $files ${extra:+-o $work/outj} >"$work/j.out" 2>"$work/j.err" || true
            same=same
            cmp -s "$work/one.out" "$work/j.out" && cmp -s "$work/one.err" "$work/j.err" || same=DIFFERS
            if [ -n "$extra" ]; then diff -r "$work/out1" "$work/outj" >/dev/null || same=DIFFERS; fi
            printf ' %5.2fs %4.1fx %s' "$took" "$(echo "$one $took" | awk '{ print $1 / $2 }')" "$same"
        done
        echo
    done
done
