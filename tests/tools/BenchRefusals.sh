#!/bin/bash
# A CTest entry: QuarvexBench refuses a command-line mistake as the host does, with exit code 2 and
# one line that says what is wrong, before it reads or writes a file: no command or an unknown one,
# an unknown option or one of another command (each pointing at help), a value that is no finite
# number or lies outside the parameter's range (in its own units), and an output that is the input
# under any spelling the file system takes for it. Natively, or under Wine for the Windows build.
# usage: BenchRefusals.sh <checkout> <QuarvexBench program>
set -uo pipefail
root=$1
bench=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=()
hint="$bench help shows the usage"
case $bench in
    *.exe)
        source "$root/scripts/env.sh"
        run=("$WINE")
        hint="bash scripts/host.sh --tool QuarvexBench help shows the usage"
        ;;
esac
cd "$work" || exit 1
status=0
complain() {
    echo "BenchRefusals: $*" >&2
    status=1
}
"${run[@]}" "$bench" generate in.wav --seconds 0.1 >/dev/null || { echo "BenchRefusals: no input made" >&2; exit 1; }
cp in.wav in.copy
# Another name of the same file: a hard link natively; under Windows the name in other letters.
case $bench in
    *.exe) other=IN.WAV ;;
    *) ln in.wav other.wav && other=other.wav ;;
esac
same="give the output another name (an input is never overwritten)"
# <arguments, separated by |>=><the one line it says>
refusals=(
    "=>QuarvexBench: no command given ($hint)"
    "convert|in.wav=>QuarvexBench: unknown command \"convert\" ($hint)"
    "process|in.wav|out.wav|--frobnicate|1=>QuarvexBench: unknown option --frobnicate ($hint)"
    "params|--set|Drive=1=>QuarvexBench: option --set is only for process and positions ($hint)"
    "process|in.wav|out.wav|--block=>QuarvexBench: --block needs a value ($hint)"
    "process|in.wav=>QuarvexBench: process takes an input and an output file ($hint)"
    "positions|--set|Drive=12=>QuarvexBench: the value of \"Drive\": 12 is outside its range 0 .. 11"
    "positions|--set|Drive=-5=>QuarvexBench: the value of \"Drive\": -5 is outside its range 0 .. 11"
    "positions|--set|Drive=nan=>QuarvexBench: --set needs NAME=VALUE with a number, not \"Drive=nan\""
    "positions|--set|Drive=inf=>QuarvexBench: --set needs NAME=VALUE with a number, not \"Drive=inf\""
    "positions|--set|Drive=1e309=>QuarvexBench: --set needs NAME=VALUE with a number, not \"Drive=1e309\""
    "positions|--set|Level=1=>QuarvexBench: the filter stereo has no parameter \"Level\": the params command lists its parameters"
    "process|in.wav|out.wav|--set|Out Gain=-500=>QuarvexBench: the value of \"Out Gain\": -500 is outside its range -40 .. 40"
    "process|in.wav|in.wav=>QuarvexBench: the output in.wav is the input itself: $same"
    "process|in.wav|./in.wav=>QuarvexBench: the output ./in.wav is the input (in.wav) itself: $same"
    "process|in.wav|../${work##*/}/in.wav=>QuarvexBench: the output ../${work##*/}/in.wav is the input (in.wav) itself: $same"
    "process|in.wav|$other=>QuarvexBench: the output $other is the input (in.wav) itself: $same"
)
for refusal in "${refusals[@]}"; do
    line=${refusal%%=>*}
    expected=${refusal#*=>}
    arguments=()
    [ -z "$line" ] || IFS='|' read -r -a arguments <<<"$line"
    said=$("${run[@]}" "$bench" "${arguments[@]}" 2>&1 >/dev/null)
    code=$?
    said=${said//$'\r'/}
    [ "$code:$said" = "2:$expected" ] ||
        complain "${arguments[*]}: exit code $code and \"$said\", where 2 and \"$expected\" were expected"
    cmp -s in.wav in.copy || complain "${arguments[*]}: the input changed"
    [ ! -e out.wav ] || complain "${arguments[*]}: wrote out.wav"
    rm -f out.wav
done
# What lies within the range is taken: its ends too.
said=$("${run[@]}" "$bench" positions --set Drive=11 --set "Out Gain=-40" 2>&1)
said=${said//$'\r'/}
[ "$said" = $'Drive=1\nOut Gain=0' ] || complain "positions at the ends of the ranges: \"$said\""
[ $status = 1 ] || echo "BenchRefusals: every mistake is one line and exit code 2, and no file changes"
exit $status
