#!/bin/bash
# Sets the machine up (skipped when done) and builds everything into $WEXEL_BUILD (default: build/).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
[ "${WEXEL_SKIP_SETUP:-0}" = 1 ] || bash "$HERE/setup.sh"
source "$HERE/env.sh"
BUILD=${WEXEL_BUILD:-$WEXEL_ROOT/build}
export CCACHE_DIR=${CCACHE_DIR:-$WEXEL_CACHE/ccache}
if [ ! -e "$BUILD/build.ninja" ]; then
    cmake -S "$WEXEL_ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WEXEL_ROOT/cmake/toolchain-mingw64.cmake" \
          -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" -j"$JOBS"
