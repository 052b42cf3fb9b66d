#!/bin/bash
# A CTest entry: the benchmark's first steps as a user runs them, from a shell that set nothing up
# (no PREFIX): scripts/bench.sh configures and builds QuarvexBench natively in Release, in the build
# folder's bench/ (BENCH_ONLY=build stops there). Then the tool it built: its help names every
# command, a length that no WAVE file holds is refused with one line and exit code 2, and an output
# that fails or is interrupted leaves the old file as it was.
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
# An output is written whole or not at all: a write that fails (past a file size limit) and one that
# an interrupt stops (SIGINT, as Ctrl-C sends it) leave the old file as it was and no temporary file,
# and say so in one line.
out=$work/out.wav
printf 'the old output' >"$work/old"
# <case>: the old output is still there, alone.
check_kept() {
    cmp -s "$out" "$work/old" || complain "$1: the old output was not kept"
    [ "$(cd "$work" && echo out.wav*)" = out.wav ] || complain "$1: left $(cd "$work" && echo out.wav*)"
    rm -f "$out".*
}
cp "$work/old" "$out"
said=$(ulimit -f 64 && trap '' XFSZ && "$tool" generate "$out" --seconds 5 2>&1 >/dev/null)
code=$?
[[ $code:$said == "1:QuarvexBench: cannot write $out: "* ]] || complain "past a size limit: exit code $code and \"$said\""
check_kept "a write past a size limit"
cp "$work/old" "$out"
# In a process group of its own, as a terminal's foreground job, which an interrupt reaches.
set -m
"$tool" generate "$out" --seconds 3000 >/dev/null 2>"$work/errors.txt" &
pid=$!
set +m
# Once it writes: a temporary file, or (written in place) the output itself.
for ((waited = 0; waited < 3000; ++waited)); do
    compgen -G "$out.*" >/dev/null || ! cmp -s "$out" "$work/old" && break
    sleep 0.01
done
kill -INT -- -$pid
wait $pid
code=$?
expected="QuarvexBench: stopped by an interrupt: $out is left as it was"
[ "$code:$(cat "$work/errors.txt")" = "130:$expected" ] ||
    complain "interrupted: exit code $code and \"$(cat "$work/errors.txt")\", where 130 and \"$expected\" were expected"
check_kept "an interrupted write"
[ $status = 1 ] || echo "BenchBuild: bench.sh builds QuarvexBench, which says what it takes and writes its output whole"
exit $status
