# Sourced by the other scripts: require_packages PKG... makes sure Debian
# packages are installed. As root it installs what is missing with apt-get;
# otherwise it prints the exact command to run and fails.
require_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "installing: ${missing[*]}"
        if [ -z "${QEB_APT_UPDATED:-}" ]; then
            apt-get update -qq
            export QEB_APT_UPDATED=1
        fi
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "missing packages; run as root:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
}

# Parallel jobs of every build and test run: QEB_JOBS when set (on a
# machine shared with other work), otherwise one per core.
QEB_JOBS="${QEB_JOBS:-$(nproc)}"

# Packages the normal build and its test suite need.
QEB_BUILD_PACKAGES=(cmake make g++ libtinyxml-dev libgtest-dev libbenchmark-dev)
# The install test builds a consumer through pkg-config.
QEB_BUILD_PACKAGES+=(pkg-config)
