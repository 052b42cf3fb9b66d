#!/bin/bash
# A CTest entry: the test command's closing verdict (scripts/test-verdict.sh) over made-up runs of
# both halves: every failed entry of each half is named, with the failed tests inside it; a half
# that failed without a list of entries, or never ran, fails the verdict too; a half where no entry
# matched fails it only when the other had none either; a step that is no CTest run counts as it
# ended.
# usage: TestVerdict.sh <checkout>
set -uo pipefail
verdict=$1/scripts/test-verdict.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A build folder after a CTest run whose failed entries are given, with GoogleTest's lines.
run() {
    local folder=$work/$1
    shift
    mkdir -p "$folder/Testing/Temporary"
    : >"$folder/Testing/Temporary/LastTest.log"
    local n=0 entry
    for entry in "$@"; do
        n=$((n + 1))
        echo "$n:${entry%%@*}" >>"$folder/Testing/Temporary/LastTestsFailed.log"
        [[ $entry == *@* ]] && echo "[  FAILED  ] ${entry#*@} (12 ms)" >>"$folder/Testing/Temporary/LastTest.log"
    done
    # GoogleTest's summary line names no test.
    [ $n = 0 ] || echo "[  FAILED  ] 1 test, listed below:" >>"$folder/Testing/Temporary/LastTest.log"
    echo "$folder"
}

expect() {
    local name=$1 code=$2 wanted=$3
    shift 3
    local output status
    output=$(bash "$verdict" "$@")
    status=$?
    if [ "$status" != "$code" ] || [ "$output" != "$wanted" ]; then
        echo "FAILED: $name: exit code $status, printed:"
        echo "$output"
        echo "wanted (exit code $code):"
        echo "$wanted"
        failures=$((failures + 1))
    fi
}

wine=$(run wine-passed)
native=$(run native-passed)
expect "both halves passed" 0 ">> verdict: PASSED
  under Wine: every entry passed
  natively: every entry passed" "under Wine=$wine=0" "natively=$native=0"

wine=$(run wine-failed "GUITests.3@SystemFileDialog.CancelReturnsNoPath" "QuarvexHostTests.0@HostProcess.X")
expect "a failure under Wine, the native half passed" 1 ">> verdict: FAILED
  under Wine: GUITests.3 QuarvexHostTests.0
    [  FAILED  ] HostProcess.X
    [  FAILED  ] SystemFileDialog.CancelReturnsNoPath
  natively: every entry passed" "under Wine=$wine=8" "natively=$native=0"

native=$(run native-failed "Fuzz.Preset")
expect "failures in both halves" 1 ">> verdict: FAILED
  under Wine: GUITests.3 QuarvexHostTests.0
    [  FAILED  ] HostProcess.X
    [  FAILED  ] SystemFileDialog.CancelReturnsNoPath
  natively: Fuzz.Preset" "under Wine=$wine=8" "natively=$native=8"

wine=$(run wine-broken)
expect "a half that failed without failed entries, a half never run" 1 ">> verdict: FAILED
  under Wine: failed (exit code 2) before or around its entries, see above
  natively: not run (an earlier step failed, see above)" "under Wine=$wine=2" "natively=$work/none=skipped"

# Arguments that pick entries of one half only (a program that runs only natively, or only under
# Wine) pass on that half; arguments that pick none anywhere ran nothing, and fail.
native=$(run native-passed)
expect "no entry matched under Wine, the native half passed" 0 ">> verdict: PASSED
  under Wine: no entry matches
  natively: every entry passed" "under Wine=$work/none=none" "natively=$native=0"

wine=$(run wine-failed-alone "QuarvexHostTests.0@HostProcess.X")
expect "no entry matched natively, the Wine half failed" 1 ">> verdict: FAILED
  under Wine: QuarvexHostTests.0
    [  FAILED  ] HostProcess.X
  natively: no entry matches" "under Wine=$wine=8" "natively=$work/none=none"

expect "no entry matched in either half" 1 ">> verdict: FAILED
  under Wine: no entry matches
  natively: no entry matches" "under Wine=$work/none=none" "natively=$work/none=none"

# A step that is no CTest run (the README's first command): its failure fails the verdict, and a
# run that left it out says so.
wine=$(run wine-passed)
expect "a step failed, both halves passed" 1 ">> verdict: FAILED
  scripts/run.sh: failed (exit code 1), see above
  under Wine: every entry passed
  natively: every entry passed" "scripts/run.sh=-=1" "under Wine=$wine=0" "natively=$native=0"
expect "a step passed" 0 ">> verdict: PASSED
  scripts/run.sh: passed
  under Wine: every entry passed
  natively: no entry matches" "scripts/run.sh=-=0" "under Wine=$wine=0" "natively=$work/none=none"
expect "a step left out" 0 ">> verdict: PASSED
  scripts/run.sh: left out (the arguments pick entries)
  under Wine: no entry matches
  natively: every entry passed" "scripts/run.sh=-=none" "under Wine=$work/none=none" "natively=$native=0"

[ $failures = 0 ] && echo "TestVerdict: every case passed"
exit $((failures > 0))
