#!/usr/bin/env bash
# CI: the whole test suite built with clang under AddressSanitizer +
# UndefinedBehaviorSanitizer (preset asan), again with the portable byte
# scans that 32-bit ARM runs instead of x86's SSE2 ones (asan-portable),
# then under ThreadSanitizer (tsan). The test presets set the sanitizers'
# options; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/require_packages.sh
require_packages "${QEB_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev

# ThreadSanitizer of clang 14 maps its shadow memory for 28 random mmap
# bits; with more it stops with "unexpected memory mapping" unless address
# randomisation is off for the run.
tsan_runner=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then
    tsan_runner=(setarch "$(uname -m)" -R)
fi

for preset in asan asan-portable tsan; do
    runner=()
    [ "$preset" = tsan ] && runner=(${tsan_runner[@]+"${tsan_runner[@]}"})
    echo "--- $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$QEB_JOBS"
    ${runner[@]+"${runner[@]}"} ctest --preset "$preset" -j"$QEB_JOBS"
done
