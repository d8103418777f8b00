#!/usr/bin/env bash
# CI: cross-builds the library, its tests and tools for 32-bit ARM (armhf,
# the player's target; preset armhf, build-armhf/) and runs the whole test
# suite under qemu-arm. Debian's :armhf -dev packages co-install with the
# native ones (Multi-Arch: same); the check below keeps it that way.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/require_packages.sh
# locales: localedef and the locale sources, for the test that reads in a
# host locale whose lower-casing meets ARM's unsigned char.
QEB_ARMHF_PACKAGES=(crossbuild-essential-armhf libtinyxml-dev:armhf libgtest-dev:armhf qemu-user locales)

if ! dpkg --print-foreign-architectures | grep -qx armhf; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "armhf is not a dpkg architecture here; run as root:" >&2
        echo "  sudo dpkg --add-architecture armhf && sudo apt-get update" >&2
        exit 1
    fi
    dpkg --add-architecture armhf
    apt-get update -qq
    export QEB_APT_UPDATED=1
fi
# The native build's packages first: the check below needs them installed.
require_packages "${QEB_BUILD_PACKAGES[@]}"
require_packages "${QEB_ARMHF_PACKAGES[@]}"
native=$(dpkg --print-architecture)
for pkg in libtinyxml-dev libgtest-dev; do
    if ! dpkg-query -W -f='${Status}' "$pkg:$native" 2>/dev/null | grep -q "install ok installed"; then
        echo "installing the armhf packages removed $pkg:$native, which the native build needs" >&2
        exit 1
    fi
done

locales="$PWD/build-armhf/locales"
mkdir -p "$locales"
# localedef exits 1 on mere warnings; the locale's files are what count.
localedef -i tr_TR -f ISO-8859-9 "$locales/tr_TR.ISO-8859-9" || [ -f "$locales/tr_TR.ISO-8859-9/LC_CTYPE" ]
cmake --preset armhf -DQEB_TEST_LOCPATH="$locales"
cmake --build --preset armhf -j"$QEB_JOBS"
# Emulated programs run several times slower than native ones (the preset's
# time limit is 900 s a test).
ctest --preset armhf -j"$QEB_JOBS"
# The host-locale test must have run, not skipped for want of its locale.
locale_run=$(ctest --preset armhf -R '^NestingDepthInAHostLocale\.' --verbose)
if ! grep -q '\[       OK \]' <<<"$locale_run"; then
    echo "$locale_run"
    echo "the host-locale test did not run" >&2
    exit 1
fi
# The record sizes of both architectures, for the log (the native one when
# another step built it).
for preset in default armhf; do
    dir=build
    [ "$preset" = armhf ] && dir=build-armhf
    [ -f "$dir/CTestTestfile.cmake" ] || continue
    ctest --preset "$preset" -R '^RecordLayout\.PointerWidthOfTheTarget$' --verbose | grep 'record size' || true
done
