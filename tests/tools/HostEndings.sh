#!/bin/bash
# A CTest entry: how scripts/host.sh ends a run (through its supervisor, tools/WineSupervisor), over
# stand-ins for Wine that end as the host under Wine may: one that ends by itself with its output
# written and its words printed after an interrupt it never saw (its exit code and words stand); one
# that never ends (the supervisor ends it within four interrupts and says what the host's note says
# is left as it was, the last whole line when the end of the process cut the note's last line); one
# that Wine ends without a word before it began; the
# host's own answer to an interrupt; runs that no interrupt touched; and QuarvexBench (--tool), which
# keeps a note too, that never ends and has noted nothing yet. Each is Ctrl-C sent as a
# terminal sends it, to the script's whole process group. Every stand-in leaves a helper behind that
# holds both outputs open, as Wine's do: the run ends without waiting for it, also when the last
# text of an output has no line end, which reaches the user as it is. Some runs have their standard
# output closed, which changes nothing but what is printed.
# usage: HostEndings.sh <checkout> <build folder>
set -uo pipefail
root=$1
work=$(mktemp -d)
trap '[ ! -s "$work/helper" ] || kill "$(cat "$work/helper")" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/build/tools" "$work/prefix"
ln -s "$2/tools/WineSupervisor" "$work/build/tools/WineSupervisor"
: >"$work/build/tools/QuarvexHost.exe"
: >"$work/build/tools/QuarvexBench.exe"
: >"$work/prefix/system.reg"
export WEXEL_BUILD=$work/build WINEPREFIX=$work/prefix WINE=$work/wine WINESERVER=$work/wineserver STAND_IN_FOLDER=$work
# The stand-in for Wine's server, which the run starts for a session of its own: it holds its lock
# as Wine's does while it runs.
cat >"$WINESERVER" <<'SERVER'
#!/usr/bin/python3
import fcntl, os, signal, sys, time
lock = open(os.path.join(os.environ["STAND_IN_FOLDER"], "server.lock"), "a")
try:
    fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
except OSError:
    sys.exit(2)
signal.signal(signal.SIGTERM, lambda number, frame: os._exit(1))
while True:
    time.sleep(0.1)
SERVER
chmod +x "$WINESERVER"
# The stand-in for Wine: what the "program" does is $STAND_IN. It notes each interrupt it gets, and
# says when it runs with its handler in place. In Python: an interrupt reaches it as it reaches
# Wine, which handles it whatever the script's background job was given (a shell's background job
# ignores SIGINT, and a shell script cannot take that back).
cat >"$WINE" <<'WINE'
#!/usr/bin/python3
import os, signal, subprocess, sys, time
os.chdir(os.environ["STAND_IN_FOLDER"])
note = os.environ.get("QUARVEXHOST_INTERRUPT_NOTE", "")[2:].replace("\\", "/")
stand_in = os.environ["STAND_IN"]
stopped = "QuarvexHost: stopped by an interrupt: out.wav is left as it was\n"
interrupts = 0
# Wine's helper processes, in a session of their own, hold the program's outputs open long after it
# ended: so does this one, until the test ends it.
helper = subprocess.Popen(["sleep", "600"], start_new_session=True)
with open("helper", "w") as kept:
    kept.write(str(helper.pid))
def note_kept():
    # The host's note, where the script names one.
    if note:
        with open(note, "a") as kept:
            kept.write(stopped)
def noted():
    global interrupts
    interrupts += 1
    with open("interrupts", "w") as count:
        count.write(str(interrupts))
def on_interrupt(number, frame):
    if stand_in == "own-line":
        # The host says its line once, whatever interrupts follow (it holds the run's lock until the
        # process ends).
        signal.signal(signal.SIGINT, signal.SIG_IGN)
    noted()
    if stand_in == "own-line":
        sys.stderr.write(stopped)
        sys.stderr.flush()
        os._exit(130)
    if stand_in in ("finishes", "never-begins"):
        os._exit(0)
if stand_in == "finishes":
    with open("out.wav", "w") as output:
        output.write("the new output")
    print("written out.wav", flush=True)
elif stand_in == "never-ends":
    note_kept()
    print("set Drive", flush=True)
elif stand_in == "own-line":
    note_kept()
elif stand_in == "fails":
    sys.stderr.write("QuarvexHost: cannot open in.wav: there is no such file\n")
    sys.exit(1)
elif stand_in == "unended":
    sys.stdout.write("processed in.wav in 2325.8 ms")
    sys.stdout.flush()
    sys.stderr.write("wine client error:1f8: ")
    sys.stderr.flush()
    sys.exit(0)
elif stand_in == "mid-line":
    note_kept()
    print("set Drive", flush=True)
    sys.stderr.write("wine client error:1f8: ")
    sys.stderr.flush()
elif stand_in == "cut-note":
    note_kept()
    with open(note, "a") as kept:
        kept.write("QuarvexHost: stopped by an interrupt once it had wri")
    print("set Drive", flush=True)
signal.signal(signal.SIGINT, on_interrupt)
with open("pid", "w") as pid:
    pid.write(str(os.getpid()))
open("started", "w").close()
while True:
    time.sleep(0.1)
WINE
chmod +x "$WINE"
status=0
complain() {
    echo "HostEndings: $*" >&2
    status=1
}
stopped="QuarvexHost: stopped by an interrupt: out.wav is left as it was\n"
before="QuarvexHost: stopped by an interrupt before it began: every file is left as it was\n"
# <stand-in>|<interrupted>|<standard output: file, or closed>|<exit code>|<the output>|<the error
# output>|<out.wav afterwards>; the outputs exactly, \n their line ends.
cases=(
    "finishes|yes|file|0|written out.wav\n||the new output"
    "finishes|yes|closed|0|||the new output"
    "never-ends|yes|file|130|set Drive\n|$stopped|the old output"
    "mid-line|yes|file|130|set Drive\n|wine client error:1f8: \n$stopped|the old output"
    "cut-note|yes|file|130|set Drive\n|$stopped|the old output"
    "never-begins|yes|file|130||$before|the old output"
    "never-begins|yes|closed|130||$before|the old output"
    "own-line|yes|file|130||$stopped|the old output"
    "fails|no|file|1||QuarvexHost: cannot open in.wav: there is no such file\n|the old output"
    "unended|no|file|0|processed in.wav in 2325.8 ms|wine client error:1f8: |the old output"
    "tool-never-ends|yes|file|130||${before/QuarvexHost/QuarvexBench}|the old output"
)
for case in "${cases[@]}"; do
    IFS='|' read -r stand_in interrupted output expected_code expected_out expected_errors expected_file <<<"$case"
    rm -f "$work/started" "$work/pid" "$work/interrupts" "$work/helper"
    printf 'the old output' >"$work/out.wav"
    : >"$work/printed.txt"
    # In a process group of its own, as a terminal's foreground job.
    set -m
    command=(process "Vorlin's Quarvex" in.wav out.wav)
    [[ $stand_in != tool-* ]] || command=(--tool QuarvexBench generate out.wav --seconds 600)
    if [ "$output" = closed ]; then
        STAND_IN=$stand_in bash "$root/scripts/host.sh" "${command[@]}" >&- 2>"$work/errors.txt" &
    else
        STAND_IN=$stand_in bash "$root/scripts/host.sh" "${command[@]}" >"$work/printed.txt" 2>"$work/errors.txt" &
    fi
    host=$!
    set +m
    stand_in="$stand_in (standard output: $output)"
    if [ "$interrupted" = yes ]; then
        for ((waited = 0; waited < 6000; ++waited)); do
            [ -e "$work/started" ] && break
            kill -0 "$host" 2>/dev/null || break
            sleep 0.01
        done
        [ -e "$work/started" ] || complain "$stand_in: the stand-in did not start"
        kill -INT -- "-$host" 2>/dev/null
    fi
    # Generous: a run that is not ended goes on for ever.
    for ((waited = 0; waited < 600; ++waited)); do
        kill -0 "$host" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$host" 2>/dev/null; then
        complain "$stand_in: the run did not end within 60 s"
        kill -KILL -- "-$host" 2>/dev/null
    fi
    wait "$host"
    code=$?
    if [ -s "$work/pid" ] && kill -0 "$(cat "$work/pid")" 2>/dev/null; then
        complain "$stand_in: the program is still running after the run ended"
        kill -KILL "$(cat "$work/pid")"
    fi
    [ ! -s "$work/helper" ] || kill "$(cat "$work/helper")" 2>/dev/null
    # The program runs in a process group of its own: it gets the interrupts the supervisor passed
    # on alone, at most four.
    if [ -s "$work/interrupts" ] && [ "$(cat "$work/interrupts")" -gt 4 ]; then
        complain "$stand_in: the supervisor passed the interrupt on $(cat "$work/interrupts") times before the run ended"
    fi
    [ "$code" = "$expected_code" ] || complain "$stand_in: exit code $code, where $expected_code was expected"
    cmp -s "$work/printed.txt" <(printf '%b' "$expected_out") ||
        complain "$stand_in: printed \"$(cat -A "$work/printed.txt")\", where \"$expected_out\" was expected"
    cmp -s "$work/errors.txt" <(printf '%b' "$expected_errors") ||
        complain "$stand_in: said \"$(cat -A "$work/errors.txt")\", where \"$expected_errors\" was expected"
    [ "$(cat "$work/out.wav")" = "$expected_file" ] ||
        complain "$stand_in: out.wav holds \"$(cat "$work/out.wav")\", where \"$expected_file\" was expected"
done
exit "$status"
