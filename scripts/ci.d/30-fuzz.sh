#!/usr/bin/env bash
# CI: every libFuzzer target in fuzz/ runs for a bounded time, starting from
# its committed corpus (replayed on every build by the test suite as well).
# New inputs go to build-fuzz/corpus/, never into the committed folders.
# QEB_FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/require_packages.sh
require_packages "${QEB_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev

seconds="${QEB_FUZZ_SECONDS:-60}"
cmake --preset fuzz
cmake --build --preset fuzz -j"$QEB_JOBS"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in fuzz/*_fuzz.cpp; do
    name="$(basename "$target" _fuzz.cpp)"
    work="build-fuzz/corpus/$name"
    mkdir -p "$work" build-fuzz/findings
    dict=()
    [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
    echo "--- fuzzing $name for ${seconds}s"
    log="build-fuzz/$name.log"
    if ! "build-fuzz/fuzz/qeb_fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=build-fuzz/findings/"$name"- ${dict[@]+"${dict[@]}"} \
        "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz target $name found a failure; the input is in build-fuzz/findings/" >&2
        exit 1
    fi
    grep -E '^Done [0-9]+ runs' "$log" | sed "s/^/$name: /"
done
