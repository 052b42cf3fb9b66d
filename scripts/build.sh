#!/bin/bash
# Sets the machine up (skipped when done) and builds everything into $WEXEL_BUILD (default: build/),
# or only the targets named as arguments (for example: build.sh QuarvexDX QuarvexHost).
# Every run configures again with the current library prefix, so that a build folder made before
# a recipe change links the new libraries; a changed prefix starts the configuration afresh.
# WEXEL_WERROR=1 (CI) makes warnings errors; WEXEL_UNITY=OFF compiles source by source instead of
# in unity batches (both builds); WEXEL_PCH=OFF leaves out the cross build's precompiled headers.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
[ "${WEXEL_SKIP_SETUP:-0}" = 1 ] || bash "$HERE/setup.sh"
source "$HERE/env.sh"
BUILD=${WEXEL_BUILD:-$WEXEL_ROOT/build}
fresh=()
cached=$(sed -n 's/^DEPS_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)
if [ -n "$cached" ] && [ "$cached" != "$PREFIX" ]; then
    echo ">> the library prefix changed: configuring $BUILD afresh"
    fresh=(--fresh)
fi
cmake "${fresh[@]}" -S "$WEXEL_ROOT" -B "$BUILD" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$WEXEL_ROOT/cmake/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DDEPS_PREFIX="$PREFIX" -DWEXEL_WERROR="${WEXEL_WERROR:-0}" -DWEXEL_UNITY="${WEXEL_UNITY:-ON}" \
      -DWEXEL_PCH="${WEXEL_PCH:-ON}" >/dev/null
cmake --build "$BUILD" -j"$JOBS" ${1:+--target "$@"}
