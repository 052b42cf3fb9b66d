#!/bin/bash
# A CTest entry: the benchmark's first steps as a user runs them, from a shell that set nothing up
# (no PREFIX): scripts/bench.sh configures and builds QuarvexBench natively in Release, in the build
# folder's bench/ (BENCH_ONLY=build stops there). Then the tool it built: its help names every
# command, and a length that no WAVE file holds is refused with one line and exit code 2.
# usage: BenchBuild.sh <checkout> <build folder>
set -uo pipefail
root=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
complain() {
    echo "BenchBuild: $*" >&2
    status=1
}
if ! env -u PREFIX -u WEXEL_ROOT -u WEXEL_DEPS_KEY -u PKG_CONFIG_LIBDIR -u MINGW_SYSROOT WEXEL_BUILD="$build" \
    BENCH_ONLY=build bash "$root/scripts/bench.sh" >"$work/bench.txt" 2>&1; then
    cat "$work/bench.txt" >&2
    complain "bash scripts/bench.sh did not build QuarvexBench"
    exit 1
fi
tool=$build/bench/tools/QuarvexBench
help=$("$tool" help) || complain "QuarvexBench help: exit code $?"
for command in generate process params positions help; do
    grep -q "^\(usage:\)* *QuarvexBench $command" <<<"$help" || complain "its help does not name $command"
done
# <arguments>|<the one line it says>
refusals=(
    "--seconds 1e12|QuarvexBench: --seconds 1e12 is longer than a WAVE file holds: at most 12173.9 s of 32-bit float stereo at 44100 Hz"
    "--seconds 1e9 --channels 1 --rate 8000|QuarvexBench: --seconds 1e9 is longer than a WAVE file holds: at most 134217.7 s of 32-bit float mono at 8000 Hz"
    "--seconds -1|QuarvexBench: --seconds needs a positive number"
)
for refusal in "${refusals[@]}"; do
    IFS='|' read -r arguments expected <<<"$refusal"
    # shellcheck disable=SC2086
    said=$("$tool" generate "$work/long.wav" $arguments 2>&1 >/dev/null)
    code=$?
    [ "$code:$said" = "2:$expected" ] || complain "generate $arguments: exit code $code and \"$said\""
    [ ! -e "$work/long.wav" ] || complain "generate $arguments: wrote a file"
done
[ $status = 1 ] || echo "BenchBuild: bench.sh builds QuarvexBench, which says what it takes"
exit $status
