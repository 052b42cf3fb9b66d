#!/bin/bash
# Tallies how interrupted runs of scripts/host.sh end, for a developer to run outside CI's time
# (about 10 s a run): N runs (default 500) each of `host.sh process` and
# `host.sh --tool QuarvexBench process` on a long input, each sent SIGINT, as a terminal's Ctrl-C
# (to its whole process group), at a random moment 0 to 3 s after the supervisor started and held
# the signals (before, the run is only the shell's or the program loader's, which an interrupt ends
# at once without a word), beside 8 busy processes (TALLY_BUSY). The runs take turns over
# four ways of giving the outputs: both to files, the standard output closed, the error output
# closed, and the standard output piped to `head -1`.
#
# Every run must end within 2 s of the interrupt, with exit code 130 and one line on the error
# output that says what became of the output, which is compared byte for byte with the old file and
# with the new one (made by a run that nobody interrupted); or, ended by itself before the
# interrupt came, with exit code 0 and the new output. No other text on the error output, no
# temporary file beside the output, no process of the Wine prefix left running. Prints a tally,
# and each miss; exits 1 on any miss.
# Needs what scripts/run.sh leaves (the stereo DLL registered in the checkout's Wine prefix).
# usage: bash scripts/interrupt-tally.sh [N]
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/env.sh"
runs=${1:-500}
busy=${TALLY_BUSY:-8}
host="$HERE/host.sh"
work=$(mktemp -d)
spinners=()
finish() {
    [ ${#spinners[@]} = 0 ] || kill "${spinners[@]}" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
cd "$work"
bash "$host" --tool QuarvexBench generate long-in.wav --seconds 60 >/dev/null || exit 1
# What each program makes, uninterrupted: the new output.
printf 'the old output' >old.wav
bash "$host" process "Vorlin's Quarvex" long-in.wav host-new.wav --block 1 >/dev/null || exit 1
bash "$host" --tool QuarvexBench process long-in.wav bench-new.wav --block 1 >/dev/null || exit 1
for ((k = 0; k < busy; ++k)); do
    env -u WINEPREFIX sh -c 'while :; do :; done' &
    spinners+=($!)
done

# The processes of a run in the checkout's Wine prefix that still run: Wine's, a display's, or the
# supervisor's own (every other process that shares the environment is left out).
prefix_processes() {
    local process exe
    for process in /proc/[0-9]*; do
        exe=$(readlink "$process/exe" 2>/dev/null) || continue
        case $exe in /usr/lib/wine/* | */Xvfb | */WineSupervisor) ;; *) continue ;; esac
        tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "${process#/proc/}"
    done
}
declare -A tally
misses=0
miss() {
    misses=$((misses + 1))
    echo "MISS $*"
}

# run <host|bench> <files|no-stdout|no-stderr|head>
run() {
    local program=$1 outputs=$2 new command moment interrupted ended code lines line state reader
    new=$program-new.wav
    command=(process "Vorlin's Quarvex" long-in.wav out.wav --block 1)
    [ "$program" = host ] || command=(--tool QuarvexBench process long-in.wav out.wav --block 1)
    cp old.wav out.wav
    rm -f printed.txt errors.txt head.txt
    : >errors.txt
    set -m
    case $outputs in
        files) bash "$host" "${command[@]}" >printed.txt 2>errors.txt & ;;
        no-stdout) bash "$host" "${command[@]}" >&- 2>errors.txt & ;;
        no-stderr) bash "$host" "${command[@]}" >printed.txt 2>&- & ;;
        head)
            rm -f pipe && mkfifo pipe
            set +m
            head -1 <pipe >head.txt &
            reader=$!
            set -m
            bash "$host" "${command[@]}" >pipe 2>errors.txt &
            ;;
    esac
    local run=$!
    set +m
    # From the supervisor's start: once it holds the signals (SIGINT blocked).
    local held
    for ((k = 0; k < 1000; ++k)); do
        if [ "$(readlink "/proc/$run/exe" 2>/dev/null)" = "${WEXEL_BUILD:-$WEXEL_ROOT/build}/tools/WineSupervisor" ]; then
            held=$(sed -n 's/^SigBlk:\t*//p' "/proc/$run/status" 2>/dev/null)
            (((16#${held:-0} & 2) != 0)) && break
        fi
        sleep 0.002
    done
    moment=$(awk -v seed="$RANDOM$RANDOM" 'BEGIN { srand(seed); printf "%.3f", rand() * 3 }')
    sleep "$moment"
    interrupted=$(date +%s%N)
    kill -INT -- "-$run" 2>/dev/null || interrupted=
    while kill -0 "$run" 2>/dev/null; do
        sleep 0.01
    done
    ended=$(date +%s%N)
    wait "$run"
    code=$?
    [ "$outputs" != head ] || wait "$reader"
    local what="$program, outputs $outputs, interrupt at $moment s:"
    if [ -n "$interrupted" ] && [ $(((ended - interrupted) / 1000000)) -gt 2000 ]; then
        miss "$what ended $(((ended - interrupted) / 1000000)) ms after the interrupt"
    fi
    if cmp -s out.wav old.wav; then
        state=old
    elif cmp -s out.wav "$new"; then
        state=new
    else
        state=other
    fi
    lines=$(wc -l <errors.txt)
    line=$(cat errors.txt)
    local name=QuarvexHost
    [ "$program" = host ] || name=QuarvexBench
    case $code:$state:$line in
        0:new:) tally[$program ended by itself]=$((${tally[$program ended by itself]:-0} + 1)) ;;
        130:old:"$name: stopped by an interrupt before it began: every file is left as it was" | \
            130:old:"$name: stopped by an interrupt: every file is left as it was" | \
            130:old:"$name: stopped by an interrupt: out.wav is left as it was" | \
            130:new:"$name: stopped by an interrupt once it had written out.wav" | \
            130:[on][le][dw]:"$name: stopped by an interrupt: out.wav may be the old file or the new one" | \
            130:[on][le][dw]:"$name: stopped by an interrupt")
            tally[$program: $line]=$((${tally[$program: $line]:-0} + 1)) ;;
        130:old: | 130:new:)
            if [ "$outputs" = no-stderr ]; then
                tally[$program stopped, error output closed]=$((${tally[$program stopped, error output closed]:-0} + 1))
            else
                miss "$what exit code 130 without a line"
            fi ;;
        *) miss "$what exit code $code, the output $state, and \"$(head -c 400 errors.txt | cat -A)\"" ;;
    esac
    [ "$lines" -le 1 ] || miss "$what more than one line: $(head -c 400 errors.txt | cat -A)"
    if [ -e printed.txt ] && grep -q $'\r' printed.txt; then
        miss "$what a carriage return in the output"
    fi
    if [ "$outputs" = head ] && [ "$code" = 0 ] && [ ! -s head.txt ]; then
        miss "$what head -1 got nothing"
    fi
    if compgen -G 'out.wav.*' >/dev/null || compgen -G '*.partial-*' >/dev/null; then
        miss "$what temporary files left: $(echo out.wav.* ./*.partial-*)"
        rm -f out.wav.* ./*.partial-*
    fi
    local left
    left=$(prefix_processes)
    if [ -n "$left" ]; then
        miss "$what processes left: $(for p in $left; do tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null; echo; done)"
        kill -KILL $left 2>/dev/null
    fi
}

ways=(files no-stdout no-stderr head)
for ((n = 0; n < runs; ++n)); do
    run host "${ways[n % 4]}"
    run bench "${ways[n % 4]}"
    [ $(((n + 1) % 10)) != 0 ] || echo ">> $((n + 1)) of $runs runs of each, $misses missed"
done
echo ">> tally of $runs runs of each program:"
for key in "${!tally[@]}"; do
    printf '%6d  %s\n' "${tally[$key]}" "$key"
done | sort -k2
echo ">> $misses missed"
[ $misses = 0 ]
