#!/usr/bin/env bash
# CI: the whole test suite built with clang under AddressSanitizer +
# UndefinedBehaviorSanitizer (build-asan/), again with the portable byte
# scans that 32-bit ARM runs instead of x86's SSE2 ones
# (build-asan-portable/), then under ThreadSanitizer (build-tsan/). Any
# report fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/require_packages.sh
require_packages "${QEB_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# ThreadSanitizer of clang 14 maps its shadow memory for 28 random mmap
# bits; with more it stops with "unexpected memory mapping" unless address
# randomisation is off for the run.
tsan_runner=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then
    tsan_runner=(setarch "$(uname -m)" -R)
fi

for pass in address-undefined address-undefined-portable thread; do
    sanitizer=$pass portable=OFF
    case "$pass" in
        address-undefined) dir=build-asan runner=() ;;
        address-undefined-portable) dir=build-asan-portable runner=() sanitizer=address-undefined portable=ON ;;
        thread) dir=build-tsan runner=("${tsan_runner[@]}") ;;
    esac
    echo "--- $pass ($dir)"
    CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQEB_SANITIZE="$sanitizer" -DQEB_PORTABLE_SCANS="$portable" -DQEB_BUILD_BENCH=OFF
    cmake --build "$dir" -j"$(nproc)"
    ${runner[@]+"${runner[@]}"} ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout 600
done
