#!/bin/bash
# A CTest entry: the exit code scripts/wine-run.sh gives for a test program, over made-up Wine
# launches: a program that ends with a result keeps it, also when Wine kills it with SIGKILL on its
# way out after it wrote its result; one killed before that fails, as does one that ended well
# before it wrote its result; one that never started is started again, up to three times.
# usage: WineRunResults.sh <checkout>
set -uo pipefail
runner=$1/scripts/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A stand-in for Wine, given what the launched program does: "start" (creates the marker), "ended
# <code>" (writes its result), "exit <code>" or "kill" (ends as Wine ends it).
cat >"$work/wine" <<'WINE'
#!/bin/bash
echo launch >>"$LAUNCHES"
marker=${WEXEL_TEST_STARTED#Z:}
marker=${marker//\\//}
while [ $# -gt 0 ]; do
    case $1 in
        start) : >"$marker" ;;
        ended) echo "ended $2" >"$marker"; shift ;;
        exit) exit "$2" ;;
        kill) kill -KILL $$ ;;
    esac
    shift
done
WINE
chmod +x "$work/wine"

expect() {
    local wanted=$1 launches=$2 code
    shift 2
    export LAUNCHES=$work/launches
    : >"$LAUNCHES"
    WINE=$work/wine bash "$runner" "$@" 2>"$work/errors"
    code=$?
    if [ $code != "$wanted" ] || [ "$(wc -l <"$LAUNCHES")" != "$launches" ]; then
        echo "WineRunResults: '$*' gave exit code $code after $(wc -l <"$LAUNCHES") launches, where $wanted after $launches were expected:" >&2
        sed 's/^/WineRunResults:   /' "$work/errors" >&2
        failures=$((failures + 1))
    fi
}

expect 0 1 start ended 0 exit 0
expect 1 1 start ended 1 exit 1
expect 0 1 start ended 0 kill
expect 1 1 start ended 1 kill
expect 137 1 start kill
expect 1 1 start exit 0
expect 3 1 start exit 3
expect 1 3 exit 1
expect 0 1 exit 0
exit $((failures > 0))
