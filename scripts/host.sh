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
# A closed output (>&-) takes what is written to it, as /dev/null does: it is no error of the run.
{ true 9>&1; } 2>/dev/null || exec >/dev/null
true 9>&2 || exec 2>/dev/null
# An interrupt (Ctrl-C, or a signal to this script) is noted from the start, and passed on to the
# program once it runs (below). One before the program starts ends the script on the way (a command
# that the interrupt ended fails, and set -e ends the script) with exit code 130 and a line that
# says so. The trap calls a function, and no command substitution here or in env.sh holds another:
# bash parses a trap's text when it runs it, and an interrupt once ended the script with exit code 2
# and "interrupt trap: line 2: unexpected EOF while looking for matching `)'", its trap's text read
# as the rest of a command substitution's.
interrupted=0
program=
# Once the program has ended, the script's end below says what becomes of the run.
settled=0
on_interrupt() {
    interrupted=1
    [ -z "$program" ] || kill -INT "$program" 2>/dev/null || true
}
trap on_interrupt INT TERM HUP
# What the run made for itself, removed however it ends.
session=
xvfb=
displayfile=
note=
on_exit() {
    [ -z "$session" ] || kill "$session" 2>/dev/null || true
    # Wine's programs on the display end before it does (every program of the prefix is this run's:
    # it began once the others had ended); ended after it, each would say that its X connection
    # broke. Before the program started, the programs of the prefix are another run's.
    if [ -n "$xvfb" ] && [ -n "$program" ]; then
        "$WINESERVER" -k 2>/dev/null || true
        "$WINESERVER" -w 2>/dev/null || true
    fi
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -f ${displayfile:+"$displayfile"} ${note:+"$note"}
    if [ $interrupted = 1 ] && [ $settled = 0 ]; then
        echo "${name:-QuarvexHost}: stopped by an interrupt before it began: every file is left as it was" >&2
        exit 130
    fi
}
trap on_exit EXIT
# No command substitution holds another (see the trap above).
case $0 in */*) HERE=${0%/*} ;; *) HERE=. ;; esac
HERE=$(cd "$HERE" && pwd)
source "$HERE/env.sh"
BUILD=${WEXEL_BUILD:-$WEXEL_ROOT/build}
name=QuarvexHost
if [ "${1:-}" = --tool ]; then
    tool=${2:-}
    shift $(($# < 2 ? $# : 2))
    # The build's Windows programs: each folder of tools/ that holds a program of its name.
    programs=
    for source in "$WEXEL_ROOT"/tools/*/; do
        candidate=${source%/}
        candidate=${candidate##*/}
        [ -e "$source/$candidate.cpp" ] || continue
        programs="${programs:+$programs, }$candidate"
        [ "$candidate" != "$tool" ] || name=$tool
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
# line, its files and the plug-in. The editor's --check makes no window.
ends=0
if [ "${1:-}" = editor ] && [ -z "${DISPLAY:-}" ]; then
    for argument in "$@"; do
        case $argument in
            --capture | --seconds) ends=1 ;;
            --check) ends=0 && break ;;
        esac
    done
fi
if [ $ends = 1 ]; then
    # A Wine session keeps the screen it was set up for while it lasts (a few seconds after its last
    # program): one that a program without a display began (regsvr32, as scripts/run.sh runs it)
    # has a screen of 1024 x 768 and no desktop to draw on, where the editor's window is cropped or
    # not made at all. The editor starts a session of its own on its display once that one ended.
    # A session that lasts another second is another run's: the editor's command line, files and
    # plug-in are checked in it first (a run of this script, which ends as any does), so that a
    # mistake is said at once. The waits look for an interrupt every tenth of a second, which ends
    # this run alone (an interrupt ends a sleep, where the script goes on to look).
    "$WINESERVER" -w &
    session=$!
    for _ in $(seq 10); do
        [ $interrupted = 0 ] && kill -0 "$session" 2>/dev/null || break
        sleep 0.1 || true
    done
    if [ $interrupted = 0 ] && kill -0 "$session" 2>/dev/null; then
        checked=0
        bash "$HERE/host.sh" editor --check "${@:2}" || checked=$?
        if [ $checked != 0 ]; then
            settled=1
            exit $checked
        fi
        [ $interrupted = 1 ] ||
            echo ">> waiting for the Wine programs running in $WINEPREFIX to end: the editor starts a Wine session on a display of its own" >&2
        while [ $interrupted = 0 ] && kill -0 "$session" 2>/dev/null; do
            sleep 0.1 || true
        done
    fi
    [ $interrupted = 0 ] || exit 130
    displayfile=$(mktemp)
    # In a session of its own: an interrupt from the terminal (Ctrl-C) reaches the whole foreground
    # group, where it would end the display before the programs on it.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 </dev/null &
    xvfb=$!
    for _ in $(seq 300); do
        [ $interrupted = 0 ] || exit 130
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
# The host keeps in this note the line an interrupt would end it with (QuarvexHost/Interruption.h).
if [ "$name" = QuarvexHost ]; then
    note=$(mktemp)
    QUARVEXHOST_INTERRUPT_NOTE=$(winpath "$note")
    export QUARVEXHOST_INTERRUPT_NOTE
fi
# What the program prints goes on line by line as it comes, without the carriage returns of Windows
# line ends, on both outputs. Neither reaches Wine as a terminal, where its console would send the
# error output a character at a time between cursor escapes. An interrupt from the terminal (Ctrl-C)
# reaches every process of its group: the filters ignore it, and pass on all the program prints to
# its end. Wine's helper processes, started by the program, keep the pipes open for seconds after it
# ended: each filter stops at a text of the script's own, written once the program has ended in one
# write with its line end, so that nothing comes between. It follows what the program printed last,
# on the same line when that has no line end: the filter passes on what came before it as it is,
# without a line end. A filter whose output cannot be written reads on to that text all the same.
# Each filter then tells by its exit code whether the program printed on its output (4, or 5 when
# its last text has no line end), and on the error output whether it said it was interrupted (3);
# the filter itself ends with no other code but a signal's.
end_of_output="host.sh: the end of the output $$ $RANDOM"
# pass_on [<the start of the program's interrupt line>]
pass_on() {
    local LC_ALL=C interrupt_line=${1:-} text last=0 printed=0 said=0
    trap '' INT
    while [ $last = 0 ]; do
        IFS= read -r text || last=1
        if [[ $text == *"$end_of_output" ]]; then
            text=${text%"$end_of_output"}
            last=1
        fi
        text=${text//$'\r'/}
        if [ $last = 0 ]; then
            printed=4
            printf '%s\n' "$text" 2>/dev/null || true
        elif [ -n "$text" ]; then
            printed=5
            printf %s "$text" 2>/dev/null || true
        fi
        [ -z "$interrupt_line" ] || [[ $text != "$interrupt_line"* ]] || said=3
    done
    exit $((said > 0 ? said : printed))
}
exec 3> >(pass_on)
filter=$!
exec 4> >(pass_on "$name: stopped by an interrupt" >&2)
error_filter=$!
"$WINE" "$exe" "$@" </dev/null >&3 2>&4 &
program=$!
# An interrupt reaches the program as Ctrl-C, which Wine gives a Windows program as such: the
# program ends at once, says so and which files it left as they were (it leaves no temporary file),
# with exit code 130. While Wine starts the program, before its handler is in place, an interrupt
# ends it without a word, or is lost; and Wine's own handling of one can hang. Once interrupted,
# the script passes the interrupt on at once (its trap) and every quarter of a second, and ends the
# program itself (its Wine process, with SIGKILL) once it has passed it on four times with the
# program still running: the run ends within about a second of the interrupt. The script looks every quarter of
# a second whether the program still runs, and waits for it only once it has ended: a wait that
# began just after an interrupt's trap ran would not end for a lost interrupt. Wine ends a program
# it stops before its handler is in place with SIGKILL too, which the shell would report on its own
# error output as a job "Killed" (the error output of the wait and of the loop before it, where the
# shell may notice the program's end, is left out).
passed=0
ended=0
status=0
{
    while kill -0 "$program"; do
        if [ $interrupted = 1 ]; then
            if [ $passed = 3 ]; then
                kill -KILL "$program" || true
                ended=1
                break
            fi
            kill -INT "$program" || true
            passed=$((passed + 1))
        fi
        sleep 0.25 || true
    done
    wait "$program" || status=$?
} 2>/dev/null
# What becomes of the run is settled below: an interrupt from now on changes nothing.
trap '' INT TERM HUP
settled=1
# All it printed is out before this script ends. A filter that an interrupt ended as it started
# (before it ignored one) leaves its pipe without a reader, where the end line would end this script.
(printf '%s\n' "$end_of_output" >&3) 2>/dev/null || true
(printf '%s\n' "$end_of_output" >&4) 2>/dev/null || true
exec 3>&- 4>&-
printed=0
wait "$filter" || printed=$?
said=0
wait "$error_filter" || said=$?
# The program's own ending stands when it said it was interrupted (the host's line names what is
# left as it was), and when it ended by itself after an interrupt it never saw: it printed what it
# does and ended with its own exit code. The script says the run was stopped, with exit code 130,
# when it ended the program itself, when a signal ended it (Wine's SIGKILL), and when it ended
# without a word (Wine ended it before it began): for the host, with the last line of its note,
# which names what is left as it was (none: it was stopped before it began); for another program,
# which keeps no note, with what the script knows: the program had started.
if [ $interrupted = 0 ] || [ $said = 3 ]; then
    exit "$status"
fi
case $printed:$said in
    [45]:* | *:[45]) spoke=1 ;;
    *) spoke=0 ;;
esac
if [ $ended = 0 ] && [ "$status" -lt 128 ] && [ $spoke = 1 ]; then
    exit "$status"
fi
# A note that another program removed names nothing: the run was stopped, no more is known.
line=
if [ -n "$note" ]; then
    { while IFS= read -r noted; do
        line=$noted
    done <"$note"; } 2>/dev/null || line="$name: stopped by an interrupt"
else
    line="$name: stopped by an interrupt"
fi
# The script's line is a line of its own.
[ $said != 5 ] || echo >&2
echo "${line:-$name: stopped by an interrupt before it began: every file is left as it was}" >&2
exit 130
