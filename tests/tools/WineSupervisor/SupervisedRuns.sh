#!/bin/bash
# A CTest entry of the native build: the supervisor of the Windows programs' runs
# (tools/WineSupervisor), run as scripts/host.sh runs it, over stand-ins for Wine's program loader
# and server. What the program prints reaches the outputs as its bytes without the carriage returns
# of Windows line ends, however the pipe cuts them, also through a closed output and a reader that
# closes its end (`| head -1`), which the program never notices; an interrupt before the program
# starts, while it runs and after it ended; a program that never answers one is ended within four
# interrupts passed on; the last line comes from the host's note, cut or not; the exit codes; runs of
# one prefix take turns, and wait for a server that no run started; every run ends the server it
# started and every process its program left behind, and a run in a session that its caller declared
# starts none and ends only its program; the editor's run gets a display of its own.
# usage: SupervisedRuns.sh <WineSupervisor> <checkout>
set -uo pipefail
supervisor=$1
checkout=$2
work=$(mktemp -d)
# (A job's shell, interrupted before it runs its command, runs no trap of the script's.)
trap '[ $BASHPID != $$ ] || { [ ! -s "$work/helper" ] || kill "$(cat "$work/helper")" 2>/dev/null; rm -rf "$work"; }' EXIT
mkdir -p "$work/build/tools" "$work/prefix"
: >"$work/build/tools/QuarvexHost.exe"
: >"$work/build/tools/QuarvexBench.exe"
: >"$work/prefix/system.reg"
export WEXEL_BUILD=$work/build WINEPREFIX=$work/prefix WINE=$work/wine WINESERVER=$work/wineserver STAND_IN_FOLDER=$work
unset WEXEL_WINE_SESSION DISPLAY
# The server: holds its lock as Wine's does (a POSIX lock) while it runs, or ends with exit code 2
# when another holds it; says when it starts and ends in the folder's log.
cat >"$WINESERVER" <<'SERVER'
#!/usr/bin/python3
import fcntl, os, signal, sys, time
folder = os.environ["STAND_IN_FOLDER"]
lock = open(os.path.join(folder, "server.lock"), "a")
try:
    fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
except OSError:
    sys.exit(2)
def log(text):
    with open(os.path.join(folder, "server.log"), "a") as kept:
        kept.write(text + "\n")
def end(number, frame):
    log("ended by signal %d" % number)
    os._exit(1)
signal.signal(signal.SIGTERM, end)
signal.signal(signal.SIGINT, end)
log("started " + " ".join(sys.argv[1:]))
while True:
    time.sleep(0.1)
SERVER
# The program loader: what the "program" does is $STAND_IN. It notes each interrupt it gets and
# its process id, and leaves a helper behind in a session of its own, as Wine's helper processes do.
cat >"$WINE" <<'WINE'
#!/usr/bin/python3
import os, signal, subprocess, sys, time
folder = os.environ["STAND_IN_FOLDER"]
os.chdir(folder)
note = os.environ.get("QUARVEXHOST_INTERRUPT_NOTE", "")[2:].replace("\\", "/")
stand_in = os.environ["STAND_IN"]
stopped = "QuarvexHost: stopped by an interrupt: out.wav is left as it was\n"
helper = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(600)", "stand-in-of-" + folder],
                          start_new_session=True, stdout=sys.stdout, stderr=sys.stderr)
with open("helper", "w") as kept:
    kept.write(str(helper.pid))
with open("display", "w") as kept:
    kept.write(os.environ.get("DISPLAY", ""))
interrupts = 0
# The note of the program that the run names (QuarvexHost.exe, QuarvexBench.exe).
program = os.path.basename(sys.argv[1]).split(".")[0] if len(sys.argv) > 1 else "QuarvexHost"
def keep_note(text):
    if not note:
        return
    with open(note, "a") as kept:
        kept.write(text.replace("QuarvexHost", program))
def on_interrupt(number, frame):
    global interrupts
    interrupts += 1
    with open("interrupts", "w") as count:
        count.write(str(interrupts))
    if stand_in in ("own-line", "own-line-killed"):
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        sys.stderr.write(stopped)
        sys.stderr.flush()
        # Wine ends a program that is slow to leave with SIGKILL.
        if stand_in == "own-line-killed":
            os.kill(os.getpid(), signal.SIGKILL)
        os._exit(130)
    if stand_in in ("finishes", "never-begins"):
        os._exit(0)
def write(stream, text):
    try:
        stream.write(text)
        stream.flush()
    except OSError as error:
        open("write-error", "w").write(str(error))
signal.signal(signal.SIGINT, on_interrupt)
if stand_in == "line-ends":
    # Each write a chunk of its own, cut inside a Windows line end too.
    for chunk in ["set Drive\r", "\nin: a.wav\r\n", "progress 10%\rprogress 20%\r", "\n", "last\r"]:
        write(sys.stdout, chunk)
        write(sys.stderr, chunk.upper())
        time.sleep(0.05)
    sys.exit(3)
elif stand_in == "many-lines":
    for k in range(20000):
        write(sys.stdout, "line %d\r\n" % k)
    write(sys.stderr, "done\r\n")
    sys.exit(4)
elif stand_in == "finishes":
    with open("out.wav", "w") as output:
        output.write("the new output")
    write(sys.stdout, "written out.wav\r\n")
elif stand_in == "never-ends":
    keep_note("QuarvexHost: stopped by an interrupt: every file is left as it was\n" + stopped)
    write(sys.stdout, "set Drive\r\n")
elif stand_in == "mid-line":
    keep_note(stopped)
    write(sys.stdout, "set Drive\r\n")
    write(sys.stderr, "wine client error:1f8: ")
elif stand_in == "note-cut":
    keep_note(stopped + "QuarvexHost: stopped by an interrupt once it had wri")
    write(sys.stdout, "set Drive\r\n")
elif stand_in == "ends-by-itself":
    write(sys.stdout, "processed\r\n")
    open("ended", "w").close()
    sys.exit(5)
elif stand_in == "killed":
    os.kill(os.getpid(), signal.SIGKILL)
elif stand_in == "killed-on-its-way-out":
    write(sys.stdout, "processed\r\n")
    keep_note("exit 4\n")
    os.kill(os.getpid(), signal.SIGKILL)
elif stand_in == "fails":
    write(sys.stderr, "QuarvexHost: cannot open in.wav: there is no such file\r\n")
    sys.exit(1)
with open("pid", "w") as kept:
    kept.write(str(os.getpid()))
open("started", "w").close()
while True:
    time.sleep(0.1)
WINE
chmod +x "$WINE" "$WINESERVER"
cd "$work"
status=0
complain() {
    echo "SupervisedRuns: $*" >&2
    status=1
}
# The processes of the stand-ins still running.
left_running() {
    pgrep -f "stand-in-of-$work" | tr '\n' ' '
    [ ! -s pid ] || ! kill -0 "$(cat pid)" 2>/dev/null || cat pid
}
fresh() {
    rm -f started pid interrupts helper display server.log write-error ended
    printf 'the old output' >out.wav
}
# supervise <stand-in> <outputs: files|no-stdout|no-stderr> [arguments]: runs it in a process group
# of its own, as a terminal's foreground job; its process id in $run.
supervise() {
    local stand_in=$1 outputs=$2
    shift 2
    [ $# -gt 0 ] || set -- process "Vorlin's Quarvex" in.wav out.wav
    set -m
    case $outputs in
        files) STAND_IN=$stand_in "$supervisor" host "$checkout" "$@" >printed.txt 2>errors.txt & ;;
        no-stdout) STAND_IN=$stand_in "$supervisor" host "$checkout" "$@" >&- 2>errors.txt & ;;
        no-stderr) STAND_IN=$stand_in "$supervisor" host "$checkout" "$@" >printed.txt 2>&- & ;;
    esac
    run=$!
    set +m
}
wait_for() {
    for ((waited = 0; waited < 600; ++waited)); do
        [ -e "$1" ] && return 0
        kill -0 "$run" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
# Generous: a run that is not ended goes on for ever. The exit code in $code.
end_of_run() {
    for ((waited = 0; waited < 600; ++waited)); do
        kill -0 "$run" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$run" 2>/dev/null; then
        complain "$1: the run did not end within 60 s"
        kill -KILL -- "-$run"
    fi
    wait "$run"
    code=$?
}
# check <case> <exit code> <the output> <the error output> <out.wav>; the outputs exactly (printf %b).
check() {
    local left
    [ "$code" = "$2" ] || complain "$1: exit code $code, where $2 was expected"
    if [ "$3" != - ]; then
        cmp -s printed.txt <(printf '%b' "$3") || complain "$1: printed \"$(cat -A printed.txt)\", where \"$3\" was expected"
    fi
    if [ "$4" != - ]; then
        cmp -s errors.txt <(printf '%b' "$4") || complain "$1: said \"$(cat -A errors.txt)\", where \"$4\" was expected"
    fi
    [ "$(cat out.wav)" = "$5" ] || complain "$1: out.wav holds \"$(cat out.wav)\", where \"$5\" was expected"
    left=$(left_running)
    [ -z "$left" ] || { complain "$1: processes left running: $left"; kill -KILL $left 2>/dev/null; }
    [ ! -e write-error ] || complain "$1: the program could not write: $(cat write-error)"
    if [ -s server.log ] && [ "$(tail -n1 server.log)" != "ended by signal 15" ]; then
        complain "$1: the session's server was not ended: $(cat server.log)"
    fi
}
stopped="QuarvexHost: stopped by an interrupt: out.wav is left as it was\n"
before="QuarvexHost: stopped by an interrupt before it began: every file is left as it was\n"

# Runs that no interrupt touched: the bytes, but for the returns of Windows line ends, on both
# outputs, and the program's exit code; through closed outputs alike.
line_ends="set Drive\nin: a.wav\nprogress 10%\rprogress 20%\nlast\r"
line_ends_upper="SET DRIVE\nIN: A.WAV\nPROGRESS 10%\rPROGRESS 20%\nLAST\r"
for outputs in files no-stdout no-stderr; do
    fresh
    : >printed.txt
    : >errors.txt
    supervise line-ends $outputs
    end_of_run "line ends, $outputs"
    expected_out=$line_ends expected_errors=$line_ends_upper
    [ $outputs != no-stdout ] || expected_out=
    [ $outputs != no-stderr ] || expected_errors=
    check "line ends, $outputs" 3 "$expected_out" "$expected_errors" "the old output"
    grep -q '^started -f' server.log || complain "line ends, $outputs: no server of the run's own: $(cat server.log)"
done
# A program that Wine ended with SIGKILL on its way out: the exit code its note recorded.
for case in "fails|1||QuarvexHost: cannot open in.wav: there is no such file\n" "killed|137||" \
    "killed-on-its-way-out|4|processed\n|"; do
    IFS='|' read -r stand_in expected_code expected_out expected_errors <<<"$case"
    fresh
    supervise "$stand_in" files
    end_of_run "$stand_in"
    check "$stand_in" "$expected_code" "$expected_out" "$expected_errors" "the old output"
done

# A reader that takes the first line and closes its end: the program prints on, unhindered.
fresh
STAND_IN=many-lines "$supervisor" host "$checkout" process a b c 2>errors.txt | head -1 >printed.txt
code=${PIPESTATUS[0]}
check "| head -1" 4 "line 0\n" "done\n" "the old output"

# Interrupts while the program runs: <stand-in>|<exit code>|<the output>|<the error output>|<out.wav>.
cases=(
    "finishes|0|written out.wav\n||the new output"
    "own-line|130||$stopped|the old output"
    "own-line-killed|130||$stopped|the old output"
    "never-ends|130|set Drive\n|$stopped|the old output"
    "never-begins|130||$before|the old output"
    "mid-line|130|set Drive\n|wine client error:1f8: \n$stopped|the old output"
    "note-cut|130|set Drive\n|$stopped|the old output"
)
for case in "${cases[@]}"; do
    IFS='|' read -r stand_in expected_code expected_out expected_errors expected_file <<<"$case"
    for outputs in files no-stdout; do
        fresh
        : >printed.txt
        supervise "$stand_in" $outputs
        wait_for started || complain "$stand_in: the stand-in did not start"
        kill -INT -- "-$run"
        end_of_run "$stand_in, $outputs"
        [ $outputs != no-stdout ] || expected_out=
        check "$stand_in, interrupted, $outputs" "$expected_code" "$expected_out" "$expected_errors" "$expected_file"
        # The interrupt reached the program alone from the supervisor, at most four times before
        # the supervisor ended it.
        if [ -s interrupts ] && [ "$(cat interrupts)" -gt 4 ]; then
            complain "$stand_in: the interrupt was passed on $(cat interrupts) times"
        fi
    done
done
# QuarvexBench keeps a note too: its line names the program.
fresh
supervise never-ends files --tool QuarvexBench generate out.wav
wait_for started
kill -INT -- "-$run"
end_of_run "QuarvexBench"
check "QuarvexBench, interrupted" 130 "set Drive\n" "QuarvexBench: stopped by an interrupt: out.wav is left as it was\n" \
    "the old output"

# An interrupt after the program ended by itself: its own exit code and words.
fresh
supervise ends-by-itself files
wait_for ended
sleep 0.2
kill -INT -- "-$run" 2>/dev/null
end_of_run "ends by itself"
check "interrupted after the program ended" 5 "processed\n" "" "the old output"

# Runs of one prefix take turns: while another holds the prefix, a run says so once and waits, and
# an interrupt there ends it before anything began. Then a server that no run started: the run
# waits for it too.
# interrupted_while_waiting <what> <program> [arguments...]: a run started while the prefix is held,
# interrupted once it says that it waits: it ends with the program's line before it began.
interrupted_while_waiting() {
    local what=$1 program=$2
    shift 2
    fresh
    supervise line-ends files "$@"
    for ((waited = 0; waited < 600; ++waited)); do
        grep -q '^>> waiting for another run' errors.txt && break
        sleep 0.05
    done
    kill -INT -- "-$run"
    end_of_run "$what"
    check "$what: interrupted" 130 "" \
        ">> waiting for another run in the Wine prefix $WINEPREFIX to end: the runs of one prefix take turns\n${before/QuarvexHost/$program}" \
        "the old output"
    [ ! -e started ] || complain "$what: interrupted, the program started"
}
exec 7>"$WINEPREFIX/.wexel-run.lock"
flock 7
interrupted_while_waiting "waiting for its turn" QuarvexHost
# Another program's line names it, whenever the interrupt comes.
interrupted_while_waiting "QuarvexBench waiting for its turn" QuarvexBench --tool QuarvexBench generate out.wav
exec 7>&-
fresh
python3 -c 'import fcntl, sys, time; lock = open(sys.argv[1], "a"); fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close(); time.sleep(1.5)' "$work/server.lock" "$work/held" &
other=$!
for ((waited = 0; waited < 600; ++waited)); do
    [ -e held ] && break
    sleep 0.05
done
supervise line-ends files
end_of_run "after a server of no run's"
wait "$other"
check "after a server of no run's" 3 "$line_ends" \
    ">> waiting for the Wine programs running in $WINEPREFIX to end: a run starts a Wine session of its own\n$line_ends_upper" \
    "the old output"

# As the supervisor starts (once it holds the signals: before, the process is the shell's, or the
# program loader's), before the program does.
fresh
supervise line-ends files
holds_signals() {
    local held
    [ "$(readlink "/proc/$1/exe")" = "$supervisor" ] || return 1
    held=$(sed -n 's/^SigBlk:\t*//p' "/proc/$1/status")
    (((16#${held:-0} & 2) != 0))
}
for ((waited = 0; waited < 1000; ++waited)); do
    ! holds_signals "$run" || break
    sleep 0.002
done
kill -INT -- "-$run"
end_of_run "at once"
case $code:$(cat errors.txt) in
    "130:${before%\\n}" | 130:"QuarvexHost: stopped by an interrupt"*) ;;
    *) complain "interrupted at once: exit code $code and \"$(cat errors.txt)\"" ;;
esac

# A session that the caller declared: no server of the run's own, its program alone ended.
fresh
WEXEL_WINE_SESSION=$WINEPREFIX supervise never-ends files
wait_for started
kill -INT -- "-$run"
end_of_run "in a declared session"
[ ! -e server.log ] || complain "in a declared session: a server was started: $(cat server.log)"
kill -0 "$(cat helper)" 2>/dev/null || complain "in a declared session: the session's helper was ended"
kill "$(cat helper)" 2>/dev/null
check "in a declared session" 130 "set Drive\n" "$stopped" "the old output"

# The editor that takes a picture, without a display: a virtual one of its own for the session.
if command -v Xvfb >/dev/null; then
    fresh
    supervise line-ends files editor "Vorlin's Quarvex" --capture a.png
    end_of_run "editor"
    check "editor" 3 "$line_ends" "$line_ends_upper" "the old output"
    display=$(cat display)
    case $display in
        :[0-9]*) [ ! -e "/tmp/.X11-unix/X${display#:}" ] || complain "editor: its display $display is left running" ;;
        *) complain "editor: no display of its own: \"$(cat display)\"" ;;
    esac
fi
exit "$status"
