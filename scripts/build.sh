#!/usr/bin/env bash
# Builds the library, its tests, tools and benchmark into build/ (preset
# default), installing the Debian packages it needs first when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require_packages.sh
require_packages "${QEB_BUILD_PACKAGES[@]}"
cmake --preset default
cmake --build --preset default -j"$QEB_JOBS"
