#!/bin/bash
# Sets the machine up (skipped when done), builds, and runs the whole test suite under Wine.
# Extra arguments go to ctest (for example -R Core to run the core tests only).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
bash "$HERE/build.sh"
source "$HERE/env.sh"
BUILD=${WEXEL_BUILD:-$WEXEL_ROOT/build}
source "$HERE/wine-session.sh"
cd "$BUILD"
ctest --output-on-failure --no-tests=error -j"$JOBS" "$@"
