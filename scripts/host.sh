#!/bin/bash
# Runs the project's host, tools/QuarvexHost, under Wine in this checkout's Wine prefix (where
# scripts/run.sh registered the plug-in DLLs), from the current folder, so that file names are given
# as they are in the shell:
#   bash scripts/host.sh list
#   bash scripts/host.sh process "Vorlin's Quarvex" in.wav out.wav --param Drive=0.7
#   bash scripts/host.sh help
# --tool NAME runs another of the build's Windows programs the same way:
#   bash scripts/host.sh --tool QuarvexBench generate signal.wav --seconds 2
# The program's exit code is this script's; a failure of the script's own starts its line with the
# program's name, as the program's own do.
set -euo pipefail
# An interrupt (Ctrl-C, or a signal to this script) is noted from the start, and passed on to the
# program once it runs (below). However the script ends after one (before the program starts, a
# command that the interrupt ended fails, and set -e ends the script), it ends with exit code 130
# and a line that says so, unless the program said it.
interrupted=0
program=
told=0
trap 'interrupted=1; [ -z "$program" ] || kill -INT "$program" 2>/dev/null || true' INT TERM HUP
end_if_interrupted() {
    [ $interrupted = 1 ] || return 0
    [ $told = 1 ] || echo "${name:-QuarvexHost}: stopped by an interrupt before it began: every file is left as it was" >&2
    exit 130
}
trap end_if_interrupted EXIT
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/env.sh"
BUILD=${WEXEL_BUILD:-$WEXEL_ROOT/build}
name=QuarvexHost
if [ "${1:-}" = --tool ]; then
    tool=${2:-}
    shift $(($# < 2 ? $# : 2))
    # The build's Windows programs: each folder of tools/ that holds a program of its name.
    programs=
    for source in "$WEXEL_ROOT"/tools/*/; do
        program=$(basename "$source")
        [ -e "$source/$program.cpp" ] || continue
        programs="${programs:+$programs, }$program"
        [ "$program" != "$tool" ] || name=$tool
    done
    if [ "$name" != "$tool" ]; then
        echo "$name: --tool ${tool:+$tool: the build makes no such program; --tool }takes one of the build's" \
             "Windows programs: $programs" >&2
        exit 2
    fi
fi
# Some commands of env.sh that an interrupt ends leave it going on without them.
[ $interrupted = 0 ] || exit 130
exe=$BUILD/tools/$name.exe
if [ ! -e "$exe" ]; then
    echo "$name: $exe is not built yet: bash scripts/build.sh $name builds it" >&2
    exit 1
fi
if [ -z "${WINE:-}" ]; then
    echo "$name: Wine is not installed: bash scripts/run.sh sets the machine up" >&2
    exit 1
fi
# Wine takes file names and arguments from the Unix side in its locale: UTF-8, as the tests run it.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    echo ">> creating the Wine prefix $WINEPREFIX (once, about 20 s)" >&2
    "$WINE" wineboot --init >/dev/null 2>&1 </dev/null || true
    "$WINESERVER" -w
fi
# The editor needs a display: without one (a machine without a desktop, or the tests' own runs
# outside their session), a virtual one of its own for a run that ends by itself (a picture to take,
# or a time to stay open), which ends with it. A run that waits for its window to be closed needs a
# display to show the window on: without one, the program says so once it has checked its command
# line, its files and the plug-in.
ends=0
if [ "${1:-}" = editor ] && [ -z "${DISPLAY:-}" ]; then
    for argument in "$@"; do
        case $argument in --capture | --seconds) ends=1 ;; esac
    done
fi
if [ $ends = 1 ]; then
    # A Wine session keeps the screen it was set up for while it lasts (a few seconds after its last
    # program): one that a program without a display began (regsvr32, as scripts/run.sh runs it)
    # has a screen of 1024 x 768 and no desktop to draw on, where the editor's window is cropped or
    # not made at all. The editor starts a session of its own on its display once that one ended.
    "$WINESERVER" -w &
    session=$!
    for _ in $(seq 10); do
        kill -0 "$session" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$session" 2>/dev/null; then
        echo ">> waiting for the Wine programs running in $WINEPREFIX to end: the editor starts a Wine session on a display of its own" >&2
    fi
    wait "$session" || true
    displayfile=$(mktemp)
    # In a session of its own: an interrupt from the terminal (Ctrl-C) reaches the whole foreground
    # group, where it would end the display before the programs on it.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 </dev/null &
    xvfb=$!
    # Wine's programs on the display end before it does (every program of the prefix is this run's:
    # it began once the others had ended); ended after it, each would say that its X connection broke.
    trap '"$WINESERVER" -k 2>/dev/null || true; "$WINESERVER" -w 2>/dev/null || true
          kill "$xvfb" 2>/dev/null || true; rm -f "$displayfile"; end_if_interrupted' EXIT
    for _ in $(seq 300); do
        [ -s "$displayfile" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    n=$(head -n1 "$displayfile")
    if [ -z "$n" ]; then
        echo "$name: the editor needs a display, and a virtual one (Xvfb) did not start: install Xvfb" \
             "(bash scripts/run.sh sets the machine up), or set DISPLAY to your X display" >&2
        exit 1
    fi
    export DISPLAY=:$n
fi
# No sound driver (the host plays nothing: its complaints about a missing sound card are left out).
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winealsa.drv=d"
[ $interrupted = 0 ] || exit 130
# What the program prints goes on line by line as it comes, without Windows line ends, on both
# outputs. Neither reaches Wine as a terminal, where its console would send the error output a
# character at a time between cursor escapes. An interrupt from the terminal (Ctrl-C) reaches every
# process of its group: the filters ignore it, and pass on all the program prints to its end. Wine's
# helper processes, started by the program, keep the pipes open for seconds after it ended: each
# filter stops at a line of the script's own, written once the program has ended. The error
# output's filter then tells by its exit code (3) whether the program said it was interrupted.
end_of_output="host.sh: the end of the output $$ $RANDOM"
exec 3> >(trap '' INT && exec sed -u -e "/^$end_of_output\$/Q" -e 's/\r//g')
filter=$!
exec 4> >(trap '' INT && exec sed -u -e 's/\r//g' -e "/^$name: stopped by an interrupt/h" \
                                  -e "/^$end_of_output\$/{x;/./Q3;Q}" >&2)
error_filter=$!
"$WINE" "$exe" "$@" </dev/null >&3 2>&4 &
program=$!
# An interrupt reaches the program as Ctrl-C, which Wine gives a Windows program as such: the
# program ends at once, says so and which files it left as they were (it leaves no temporary file),
# with exit code 130. While Wine starts the program, before its handler is in place, an interrupt
# ends it without a word, or is lost: once interrupted, the script passes it on every half second
# until the program ends, and waits for the program only once it has ended (a wait would not end
# for a lost interrupt: on a busy machine, Wine's start alone may outlast the first few).
# Wine ends a program it stops before its handler is in place with SIGKILL, which the shell would
# report on its own error output as a job "Killed".
status=
while [ -z "$status" ]; do
    if [ $interrupted = 1 ]; then
        kill -INT "$program" 2>/dev/null || true
        if kill -0 "$program" 2>/dev/null; then
            sleep 0.5 || true
            continue
        fi
    fi
    wait "$program" 2>/dev/null && status=0 || status=$?
    # A wait that an interrupt ended, the program still running.
    ! kill -0 "$program" 2>/dev/null || status=
done
# Its exit code stands: an interrupt from now on stops nothing.
trap '' INT TERM HUP
# All it printed is out before this script ends. A filter that an interrupt ended as it started
# (before it ignored one) leaves its pipe without a reader, where the end line would end this script.
(echo "$end_of_output" >&3) 2>/dev/null || true
(echo "$end_of_output" >&4) 2>/dev/null || true
exec 3>&- 4>&-
wait "$filter" || true
answered=0
wait "$error_filter" || answered=$?
# The host says it was stopped from before it reads its arguments: without its line, it was stopped
# before it began (said on the way out). The other programs have no line of their own.
[ $answered != 3 ] || told=1
if [ $interrupted = 1 ] && [ $told = 0 ] && [ "$name" != QuarvexHost ]; then
    echo "$name: stopped by an interrupt" >&2
    told=1
fi
exit "$status"
