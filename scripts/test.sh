#!/bin/bash
# Sets the machine up (skipped when done), builds, runs the README's first command (scripts/run.sh:
# the demo in the checkout's own Wine prefix, as a user runs it), and runs the whole test suite: the
# Windows programs under Wine, then the portable libraries' tests and fuzz targets built natively
# under AddressSanitizer and UndefinedBehaviorSanitizer (in $WEXEL_BUILD/native).
# Extra arguments go to both ctest runs (for example -R Core to run the core tests only); the
# environment variable GTEST_FILTER picks single tests inside the programs. A half where no entry
# matches them is not run; none in either half fails the run. The run ends with one verdict that
# names every failed entry of both halves (scripts/test-verdict.sh), and whether scripts/run.sh passed
# (left out when arguments pick entries).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
bash "$HERE/build.sh"
source "$HERE/env.sh"
BUILD=${WEXEL_BUILD:-$WEXEL_ROOT/build}
NATIVE=$BUILD/native
native_built=0
# The native build links the script library the set-up built natively in the current prefix.
cmake -S "$WEXEL_ROOT" -B "$NATIVE" -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DDEPS_PREFIX="$PREFIX" \
      -DWEXEL_WERROR="${WEXEL_WERROR:-0}" -DWEXEL_UNITY="${WEXEL_UNITY:-ON}" >/dev/null &&
    cmake --build "$NATIVE" -j"$JOBS" && native_built=1
# CTest keeps the last failing run's list when every entry passes: each run starts without one.
rm -f "$BUILD/Testing/Temporary/LastTestsFailed.log" "$NATIVE/Testing/Temporary/LastTestsFailed.log"

run_status=none
if [ $# = 0 ]; then
    echo ">> the README's first command: bash scripts/run.sh"
    run_status=0
    bash "$HERE/run.sh" || run_status=$?
fi

# The number of entries of a build folder that the arguments pick.
entries() {
    (cd "$1" && ctest -N "${@:2}") | sed -n 's/^Total Tests: //p'
}
wine_status=none
[ "$(entries "$BUILD" "$@")" = 0 ] || wine_status=0
[ $wine_status = none ] || (
    status=0
    source "$HERE/wine-session.sh"
    cd "$BUILD"
    ctest --output-on-failure --no-tests=error -j"$JOBS" "$@" || status=1
    # A program whose output another process held kept the runner waiting after it ended.
    grep -h "still holds the output" Testing/Temporary/LastTest.log 2>/dev/null | sort -u || true
    exit $status
) || wine_status=$?
native_status=skipped
if [ $native_built = 1 ]; then
    echo ">> native tests and fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:handle_abort=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
    native_status=none
    [ "$(entries "$NATIVE" "$@")" = 0 ] || native_status=0
    [ $native_status = none ] ||
        (cd "$NATIVE" && ctest --output-on-failure --no-tests=error -j"$JOBS" "$@") || native_status=$?
fi
bash "$HERE/test-verdict.sh" "scripts/run.sh=-=$run_status" "under Wine=$BUILD=$wine_status" "natively=$NATIVE=$native_status"
