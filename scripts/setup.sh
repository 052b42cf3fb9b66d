#!/bin/bash
# Brings a Debian 12 machine to a working state for building and testing, idempotently: Debian
# packages, deb-src entries, and the cross-built libraries in the cache prefix. Every step is
# skipped when its result is already there.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)

PACKAGES=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 libz-mingw-w64-dev
    cmake ninja-build make autoconf automake libtool pkg-config dpkg-dev bc ccache
    libboost-dev antlr3 googletest
    g++ lld libtinyxml2-dev libxerces-c-dev libgtest-dev libgmock-dev libantlr3c-dev libpng-dev
    xvfb x11-apps imagemagick libgl1-mesa-dri libgl1 libglx-mesa0
    sox fonts-dejavu-core python3-cairo
)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo ">> apt-get install ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# apt-get source needs deb-src entries; a fresh machine has none. Its sources are listed either
# in the deb822 form (debian.sources) or in the classic one-line form (sources.list).
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo ">> enabling deb-src"
    if [ -s /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee /etc/apt/sources.list.d/wexel-deb-src.sources >/dev/null
    else
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -n 's/^deb\s/deb-src /p' |
            as_root tee /etc/apt/sources.list.d/wexel-deb-src.list >/dev/null
    fi
    as_root apt-get update -qq
fi

source "$HERE/env.sh"
if [ ! -e "$PREFIX/.complete" ]; then
    mkdir -p "$WEXEL_CACHE"
    # one build at a time per machine: a second clone waits and then finds the prefix ready
    (
        if ! flock -n 9; then
            echo ">> waiting for another set-up on this machine, which holds $WEXEL_CACHE/deps.lock while it"
            echo "   cross-builds the libraries into $PREFIX (10 to 20 minutes from its start); this one"
            echo "   goes on as soon as it is done"
            flock 9
        fi
        [ -e "$PREFIX/.complete" ] || bash "$HERE/build-deps.sh"
    ) 9>"$WEXEL_CACHE/deps.lock"
fi
