# The library and its tests build warning-free with both g++ and clang++,
# each with its own C compiler for the C programs among the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/require_packages.sh
require_packages clang
for compiler in g++ clang++; do
    case "$compiler" in
        g++) c_compiler=gcc ;;
        clang++) c_compiler=clang ;;
    esac
    dir=build-werror-$compiler
    CC=$c_compiler CXX=$compiler cmake -S . -B "$dir" -DQEB_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$dir" -j"$(nproc)"
    echo "warning-free: $compiler"
done
