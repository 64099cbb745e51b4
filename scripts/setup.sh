# shellcheck shell=bash
# Sourced by run.sh and test.sh: installs what is missing (Debian 12, as root or through sudo),
# then configures and builds with ccache.

ensure_packages() {
    local p missing=()
    # No "cmd | grep -q" here: under pipefail grep's early exit can turn the test false.
    for p in "$@"; do
        [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null)" = "ii " ] || missing+=("$p")
    done
    [ "${#missing[@]}" -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -q)
    local need_update=0
    if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
        need_update=1
    else
        for p in "${missing[@]}"; do
            case "$(apt-cache policy "$p" 2>/dev/null)" in
                *"Candidate: (none)"* | "") need_update=1; break ;;
            esac
        done
    fi
    echo "setup: installing ${missing[*]}" >&2
    [ "$need_update" -eq 1 ] && "${apt[@]}" update
    if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
        echo "setup: install failed, refreshing the package lists and retrying" >&2
        "${apt[@]}" update
        "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
    fi
}

# shellcheck disable=SC2034  # used by the scripts that source this file
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-tools-dev libqt6svg6 ccache python3 zlib1g-dev libssl-dev libicu-dev
    libarchive-dev libxxhash-dev libuchardet-dev pkg-config)
# The Chinese font serves the interface in Chinese, and the tests that draw it, and Qt's own
# catalogues translate its standard buttons; the image format
# plugins let the image compare read TIFF and WebP.
# shellcheck disable=SC2034
RUN_PACKAGES=(fonts-wqy-microhei qt6-image-formats-plugins qt6-translations-l10n)
# The HTML report is checked by rendering it in a real browser, the desktop files the program
# writes by desktop-file-validate, the MP3 reader on files a real encoder (lame) made. The tests
# see DejaVu and the Chinese font and no other.
# shellcheck disable=SC2034
TEST_PACKAGES=("${RUN_PACKAGES[@]}" fonts-dejavu-core git openssh-client openssh-server p7zip-full tar xz-utils bzip2 lame
    libarchive-tools chromium desktop-file-utils rsync xvfb openbox x11-utils)

# build_project <build folder> <build type> [targets...]; CMAKE_OPTIONS adds configure options.
build_project() {
    local dir="$1" type="$2"
    shift 2
    export CCACHE_DIR="${CCACHE_DIR:-${HOME:-/root}/.cache/ccache}"
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
    # Without these ccache compiles anew every file that uses a precompiled header.
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || echo 1700000000)"
    export SOURCE_DATE_EPOCH
    local options=()
    read -r -a options <<<"${CMAKE_OPTIONS:-}"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        "${options[@]}" >/dev/null
    local targets=()
    local t
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$dir" -j"${JOBS:-$(nproc)}" "${targets[@]}"
}
