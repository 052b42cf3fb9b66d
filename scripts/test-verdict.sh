#!/bin/bash
# Prints the one verdict of a test run made of several CTest runs, at its very end: every failed
# entry of every half named, with the names of the failed tests inside it, so that a failure under
# Wine does not hide hundreds of lines above the native half's "100% tests passed".
# Arguments: one "<half>=<build folder>=<ctest exit status>" per CTest run, in the order they ran;
# the status is "skipped" for a run that never started (an earlier step failed), "none" for one
# where no entry matched the run's arguments. A step of the run that is no CTest run (scripts/run.sh)
# is "<step>=-=<exit status>", "none" when the run left it out. Exits 0 when every half and step
# passed or had no matching entry and one half at least ran some, else 1.
# Each build folder's Testing/Temporary/LastTestsFailed.log must have been removed before its run:
# CTest leaves the last failing run's list when every entry passes.
set -uo pipefail
failed=0
ran=0
report=()
for run in "$@"; do
    half=${run%%=*}
    rest=${run#*=}
    folder=${rest%=*}
    status=${rest##*=}
    list=$folder/Testing/Temporary/LastTestsFailed.log
    if [ "$folder" = - ]; then
        case $status in
            0) report+=("  $half: passed") ;;
            none) report+=("  $half: left out (the arguments pick entries)") ;;
            skipped) failed=1 && report+=("  $half: not run (an earlier step failed, see above)") ;;
            *) failed=1 && report+=("  $half: failed (exit code $status), see above") ;;
        esac
        continue
    fi
    [ "$status" = none ] || ran=1
    if [ "$status" = skipped ]; then
        failed=1
        report+=("  $half: not run (an earlier step failed, see above)")
    elif [ "$status" = none ]; then
        report+=("  $half: no entry matches")
    elif [ -s "$list" ]; then
        failed=1
        report+=("  $half: $(cut -d: -f2- "$list" | paste -sd' ')")
        # The failed tests inside those entries, as GoogleTest names them.
        while IFS= read -r line; do
            report+=("    $line")
        done < <(grep -ho '\[  FAILED  \] [A-Za-z0-9_/]*\.[A-Za-z0-9_/.]*' "$folder/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u)
    elif [ "$status" != 0 ]; then
        failed=1
        report+=("  $half: failed (exit code $status) before or around its entries, see above")
    else
        report+=("  $half: every entry passed")
    fi
done
# Arguments that match no entry anywhere ran nothing.
[ $ran = 1 ] || failed=1
if [ $failed = 0 ]; then
    echo ">> verdict: PASSED"
else
    echo ">> verdict: FAILED"
fi
printf '%s\n' "${report[@]}"
exit $failed
