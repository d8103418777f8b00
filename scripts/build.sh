#!/usr/bin/env bash
# Builds the library, its tests and tools into build/ (installing the Debian
# packages it needs first when run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require_packages.sh
require_packages "${QEB_BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
