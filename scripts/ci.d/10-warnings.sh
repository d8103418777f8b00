#!/usr/bin/env bash
# CI: the library, its tests, tool and benchmark build warning-free
# (-Werror) with both g++ and clang++, each with its own C compiler for the
# C programs among the tests (presets werror-gcc and werror-clang).
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/require_packages.sh
require_packages "${QEB_BUILD_PACKAGES[@]}" clang

for preset in werror-gcc werror-clang; do
    echo "--- $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$QEB_JOBS"
    echo "warning-free: $preset"
done
