#!/bin/bash
# A CTest entry: Ctrl-C during a long `scripts/host.sh process`, sent as a terminal sends it (SIGINT
# to every process of the foreground group). What the run printed reaches the output as it happens,
# not at its end; the interrupt ends the run with exit code 130 and one line on the error output
# that says it was stopped and names the files it left as they were; the old output and the old
# state are kept, and no temporary file is left.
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
printf 'the old output' >out.wav
printf 'the old state' >old.state

# In a process group of its own, as a terminal's foreground job. Samples of one frame make the run
# last a minute or more: it is interrupted as soon as it printed its first line, before the graph
# starts.
set -m
bash "$root/scripts/host.sh" process "Vorlin's Quarvex" long-in.wav out.wav --param Drive=0.5 --block 1 \
    --save-state old.state >printed.txt 2>errors.txt &
run=$!
set +m
running_when_printed=0
for ((waited = 0; waited < 2400; ++waited)); do
    if grep -q '^set Drive' printed.txt; then
        kill -0 "$run" 2>/dev/null && running_when_printed=1
        break
    fi
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
done
kill -INT -- "-$run" 2>/dev/null
wait "$run"
code=$?
status=0
if [ $running_when_printed = 0 ]; then
    echo "InterruptedRun: the run's first line did not reach the output while the run went on: \"$(cat printed.txt)\"" >&2
    status=1
fi
errors=$(tr -d '\r' <errors.txt)
expected="QuarvexHost: stopped by an interrupt: out.wav and old.state are left as they were"
if [ "$code:$errors" != "130:$expected" ]; then
    echo "InterruptedRun: exit code $code and \"$errors\", where 130 and \"$expected\" were expected" >&2
    status=1
fi
[ "$(cat out.wav)" = 'the old output' ] || { echo "InterruptedRun: the old output was not kept" >&2; status=1; }
[ "$(cat old.state)" = 'the old state' ] || { echo "InterruptedRun: the old state was not kept" >&2; status=1; }
# The system removes a temporary file with the last handle of the ended process.
for ((waited = 0; waited < 300; ++waited)); do
    compgen -G '*.partial-*' >/dev/null || break
    sleep 0.1
done
if compgen -G '*.partial-*' >/dev/null; then
    echo "InterruptedRun: temporary files left: $(echo *.partial-*)" >&2
    status=1
fi
echo "printed: $(tr -d '\r' <printed.txt | head -1); then, exit code $code: $errors"
exit "$status"
