# The library and its tests build warning-free with both g++ and clang++.
set -euo pipefail
. scripts/require_packages.sh
require_packages clang
for compiler in g++ clang++; do
    dir=build-werror-$compiler
    CXX=$compiler cmake -S . -B "$dir" -DQEB_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$dir" -j"$(nproc)"
    echo "warning-free: $compiler"
done
