#!/bin/bash
# A CTest entry: Ctrl-C during a long `scripts/host.sh process`, sent as a terminal sends it (SIGINT
# to every process of the foreground group), at several moments from its start: while the script
# and Wine start the program, before its handler is in place, and once it printed its first line.
# What the run printed reaches the output as it happens, not at its end; an interrupt at any moment
# ends the run with exit code 130 and one line on the error output that says it was stopped and
# names what is left as it was (its files once the host knows them, before that every file); the
# old output and the old state are kept, and no temporary file is left. The same of QuarvexBench
# through --tool, which says it left its output as it was, while it generates and while it processes;
# killed while it processes, it leaves no temporary file either. Then the host's own answer to Ctrl-C
# while its main thread is blocked writing to a full pipe.
# usage: InterruptedRun.sh <checkout> <build folder>
set -uo pipefail
root=$1
export WEXEL_BUILD=$2
source "$root/scripts/env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "InterruptedRun: $*" >&2; exit 1; }
dll="$WEXEL_BUILD/VL Quarvex DX.dll"
"$WINE" regsvr32 /s "$(winpath "$dll")" </dev/null || fail "regsvr32 refused $dll"
cd "$work"
bash "$root/scripts/host.sh" --tool QuarvexBench generate long-in.wav --seconds 30 >/dev/null ||
    fail "QuarvexBench could not make the input"
# Samples of one frame make the run last a minute or more.
run=(process "Vorlin's Quarvex" long-in.wav out.wav --param Drive=0.5 --block 1 --save-state old.state)
status=0
complain() {
    echo "InterruptedRun: $*" >&2
    status=1
}
# Whether the process <pid> ends within <seconds>.
ends_within() {
    local waited
    for ((waited = 0; waited < $2 * 10; ++waited)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$1" 2>/dev/null
}
old_files() {
    printf 'the old output' >out.wav
    printf 'the old state' >old.state
}
# The old files are kept, and the system removes a temporary file with the last handle of the ended
# process. <when>: the moment of the interrupt, for the messages.
check_files_kept() {
    [ "$(cat out.wav)" = 'the old output' ] || complain "$1: the old output was not kept"
    [ "$(cat old.state)" = 'the old state' ] || complain "$1: the old state was not kept"
    for ((waited = 0; waited < 300; ++waited)); do
        compgen -G '*.partial-*' >/dev/null || break
        sleep 0.1
    done
    if compgen -G '*.partial-*' >/dev/null; then
        complain "$1: temporary files left: $(echo *.partial-*)"
        rm -f ./*.partial-*
    fi
}

# Seconds from the start (once the script has handed the run to its supervisor: before, its shell
# ends at once, as any does), then as soon as the run printed its first line, before the graph
# starts. The supervisor, then Wine start the program, which then puts its handler in place: quiet,
# that is about 0.2 s in, on a busy machine a second or more. Every tenth of a second over the first
# three.
expected="QuarvexHost: stopped by an interrupt: out.wav and old.state are left as they were"
for moment in 0.05 $(LC_ALL=C seq 0.1 0.1 3) first-line; do
    old_files
    # In a process group of its own, as a terminal's foreground job.
    set -m
    bash "$root/scripts/host.sh" "${run[@]}" >printed.txt 2>errors.txt &
    host=$!
    set +m
    if [ $moment = first-line ]; then
        running_when_printed=0
        for ((waited = 0; waited < 2400; ++waited)); do
            if grep -q '^set Drive' printed.txt; then
                kill -0 "$host" 2>/dev/null && running_when_printed=1
                break
            fi
            kill -0 "$host" 2>/dev/null || break
            sleep 0.1
        done
        if [ $running_when_printed = 0 ]; then
            complain "the run's first line did not reach the output while the run went on: \"$(cat printed.txt)\""
        fi
    else
        for ((waited = 0; waited < 1000; ++waited)); do
            [ "/proc/$host/exe" -ef "$WEXEL_BUILD/tools/WineSupervisor" ] && break
            sleep 0.01
        done
        sleep "$moment"
    fi
    kill -INT -- "-$host" 2>/dev/null
    # A lost interrupt would leave the run going for minutes.
    if ! ends_within "$host" 60; then
        complain "at $moment s: the run did not end within 60 s of the interrupt"
        kill -KILL -- "-$host" 2>/dev/null
    fi
    wait "$host"
    code=$?
    errors=$(cat errors.txt)
    # Before the host knows its files, its line or the script's says every file is left as it was.
    case $moment:$code:$errors in
        first-line:130:"$expected") ;;
        first-line:*) complain "after the first line: exit code $code and \"$errors\", where 130 and \"$expected\" were expected" ;;
        *:130:"$expected" | *:130:"QuarvexHost: stopped by an interrupt: every file is left as it was" | \
            *:130:"QuarvexHost: stopped by an interrupt before it began: every file is left as it was") ;;
        *) complain "at $moment s: exit code $code and \"$errors\", where 130 and a line that says it was stopped were expected" ;;
    esac
    check_files_kept "at $moment s"
done
echo "printed: $(head -1 printed.txt); then, exit code $code: $errors"

# Another program run the same way, QuarvexBench through --tool, writes its output under a temporary
# name too: Ctrl-C while it writes leaves the old output and no temporary file, and its line says so.
old_files
set -m
bash "$root/scripts/host.sh" --tool QuarvexBench generate out.wav --seconds 3000 >printed.txt 2>errors.txt &
host=$!
set +m
# Once it writes: a temporary file, or (written in place) the output itself.
for ((waited = 0; waited < 600; ++waited)); do
    compgen -G 'out.wav.*' >/dev/null || [ "$(head -c 20 out.wav)" != 'the old output' ] && break
    sleep 0.1
done
kill -INT -- "-$host" 2>/dev/null
if ! ends_within "$host" 60; then
    complain "QuarvexBench did not end within 60 s of the interrupt"
    kill -KILL -- "-$host" 2>/dev/null
fi
wait "$host"
code=$?
expected_tool="QuarvexBench: stopped by an interrupt: out.wav is left as it was"
if [ "$code:$(cat errors.txt)" != "130:$expected_tool" ]; then
    complain "QuarvexBench interrupted: exit code $code and \"$(cat errors.txt)\", where 130 and \"$expected_tool\" were expected"
fi
[ "$(head -c 20 out.wav)" = 'the old output' ] && [ "$(stat -c %s out.wav)" = 14 ] ||
    complain "QuarvexBench interrupted: the old output was not kept"
if compgen -G 'out.wav.*' >/dev/null; then
    complain "QuarvexBench interrupted: left $(echo out.wav.*)"
    rm -f out.wav.*
fi

# QuarvexBench processing in samples of one frame, once it has written its first samples: its answer
# to Ctrl-C, at its next block, is its own line, which the supervisor passes on (a program that does
# not answer within a second is ended, and the supervisor says the note's line instead); and killed
# there, as the supervisor ends a program that does not answer, it leaves no temporary file either:
# the system removes the file with the handles of the ended process.
bench_processing() {
    old_files
    set -m
    bash "$root/scripts/host.sh" --tool QuarvexBench process long-in.wav out.wav --block 1 >printed.txt 2>errors.txt &
    host=$!
    set +m
    for ((waited = 0; waited < 600; ++waited)); do
        compgen -G 'out.wav.*' >/dev/null && [ -n "$(find . -maxdepth 1 -name 'out.wav.*' -size +0)" ] && return 0
        kill -0 "$host" 2>/dev/null || break
        sleep 0.1
    done
    complain "QuarvexBench wrote no samples while it processed: \"$(cat errors.txt)\""
    return 1
}
bench_ended() {
    if ! ends_within "$host" 60; then
        complain "QuarvexBench $1 did not end within 60 s"
        kill -KILL -- "-$host" 2>/dev/null
    fi
    wait "$host"
    code=$?
    [ "$(cat out.wav)" = 'the old output' ] || complain "QuarvexBench $1: the old output was not kept"
    for ((waited = 0; waited < 50; ++waited)); do
        compgen -G 'out.wav.*' >/dev/null || break
        sleep 0.1
    done
    if compgen -G 'out.wav.*' >/dev/null; then
        complain "QuarvexBench $1: left $(echo out.wav.*)"
        rm -f out.wav.*
    fi
}
if bench_processing; then
    kill -INT -- "-$host" 2>/dev/null
    bench_ended "interrupted while it processed"
    if [ "$code:$(cat errors.txt)" != "130:$expected_tool" ]; then
        complain "QuarvexBench interrupted while it processed: exit code $code and \"$(cat errors.txt)\", where 130 and \"$expected_tool\" were expected"
    fi
fi
if bench_processing; then
    program=$(pgrep -P "$host" -f 'QuarvexBench\.exe')
    [ -n "$program" ] || complain "no QuarvexBench process of the run to kill"
    kill -KILL $program
    bench_ended "killed while it processed"
fi

# The host itself (no filter between it and the pipe) writes its first line into a full pipe that
# is never read, and blocks there holding the run-time's lock of its standard output.
old_files
mkfifo full
exec 5<>full
timeout 1 cat /dev/zero >&5
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv=d" "$WINE" "$WEXEL_BUILD/tools/QuarvexHost.exe" "${run[@]}" \
    </dev/null >&5 2>errors.txt &
host=$!
# A thread of the host is in a write to the pipe.
writing_to_pipe() {
    local task call fd
    for task in /proc/"$host"/task/*; do
        read -r call fd _ <"$task/syscall" 2>/dev/null || continue
        [ "$call" = 1 ] && [ "$(readlink "/proc/$host/fd/$((fd))")" = "$work/full" ] && return 0
    done
    return 1
}
for ((waited = 0; waited < 600; ++waited)); do
    writing_to_pipe && break
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
done
writing_to_pipe || complain "the host did not block writing to a full pipe: $(cat errors.txt)"
kill -INT "$host" 2>/dev/null
if ! ends_within "$host" 30; then
    complain "blocked on a full pipe, the host did not end within 30 s of Ctrl-C"
    kill -KILL "$host"
fi
wait "$host"
code=$?
exec 5>&-
errors=$(cat errors.txt)
if [ "$code:$errors" != "130:$expected" ]; then
    complain "blocked on a full pipe: exit code $code and \"$errors\", where 130 and \"$expected\" were expected"
fi
check_files_kept "blocked on a full pipe"
exit "$status"
