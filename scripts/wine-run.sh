#!/bin/bash
# Runs a test program under Wine (the test programs' emulator). Now and then, under a busy
# wineserver, Wine ends a program with no output before it reaches its entry point; such a launch
# is started again, up to three times. A program that started and failed is never run again: the
# test program creates the marker file named by WEXEL_TEST_STARTED as soon as it starts, and
# writes its result there once its tests have run.
# Wine's debug channels are off but for the errors of its exception and memory channels (a stack
# overflow Wine cannot hand to the program ends it with a line there), unless WEXEL_WINEDEBUG gives
# them (a WINEDEBUG value).
marker=$(mktemp -u "${TMPDIR:-/tmp}/wexel-started.XXXXXXXX")
trap 'rm -f "$marker"' EXIT
export WEXEL_TEST_STARTED="Z:${marker//\//\\}" WINEDEBUG=${WEXEL_WINEDEBUG:--all,err+virtual,err+seh}
# Lists the other processes that write to this program's output pipes: once the program has
# ended, the test runner waits for such a holder as if the program were still running.
output_holders() {
    local fd pipe holder pid flags seen=" $BASHPID " ancestor=$BASHPID
    # The processes that started this one hold the output too, rightly.
    while ancestor=$(sed -n 's/^PPid:\t*//p' "/proc/$ancestor/status" 2>/dev/null) && [ "${ancestor:-0}" -gt 1 ]; do
        seen+="$ancestor "
    done
    for fd in 1 2; do
        pipe=$(readlink "/proc/$$/fd/$fd") || continue
        case $pipe in pipe:*) ;; *) continue ;; esac
        for holder in $(find /proc/[0-9]*/fd -maxdepth 1 -lname "${pipe//[/\\[}" 2>/dev/null); do
            pid=${holder#/proc/}
            pid=${pid%%/*}
            flags=$(sed -n 's/^flags:\t*//p' "/proc/$pid/fdinfo/${holder##*/}" 2>/dev/null)
            [[ $seen != *" $pid "* ]] && [ -n "$flags" ] && (( 8#$flags & 3 )) || continue
            seen+="$pid "
            echo "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)(pid $pid)"
        done
    done
}
# Names the holders still there a moment after the program ended.
report_output_holders() {
    local holders
    [ -n "$(output_holders)" ] || return 0
    sleep 2
    holders=$(output_holders)
    [ -z "$holders" ] || echo "$holders" | sed "s|^|wine-run: |; s|\$| still holds the output of $1|" >&2
}
for attempt in 1 2 3; do
    "${WINE:?scripts/env.sh sets WINE}" "$@"
    rc=$?
    # The wineserver gives a program whose last thread ended half a second to leave; under load it
    # now and then runs out, and Wine ends the program with SIGKILL: the result the program wrote
    # once its tests had run stands.
    if [ $rc -eq 137 ] && ended=$(sed -n 's/^ended \(-\{0,1\}[0-9][0-9]*\)$/\1/p' "$marker" 2>/dev/null) &&
        [ -n "$ended" ]; then
        echo "wine-run: Wine ended $1 with SIGKILL on its way out, after its tests ended with exit code $ended" >&2
        rc=$ended
    fi
    # A program that started and ended well without writing its result was ended before its tests
    # had run (another session's wineserver -k ends every program of the prefix, and Wine's
    # launcher then answers 0).
    if [ $rc -eq 0 ] && [ -e "$marker" ] && ! grep -q '^ended ' "$marker"; then
        echo "wine-run: $1 ended with exit code 0 before its tests had run to their end" >&2
        rc=1
    fi
    if [ $rc -eq 0 ] || [ -e "$marker" ]; then
        report_output_holders "$1"
        exit $rc
    fi
    echo "wine-run: $1 did not start (exit code $rc, attempt $attempt)" >&2
done
exit $rc
