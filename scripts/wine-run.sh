#!/bin/bash
# Runs a test program under Wine (the test programs' emulator). Now and then, under a busy
# wineserver, Wine ends a program with no output before it reaches its entry point; such a launch
# is started again, up to three times. A program that started and failed is never run again: the
# test program creates the marker file named by WEXEL_TEST_STARTED as soon as it starts.
marker=$(mktemp -u "${TMPDIR:-/tmp}/wexel-started.XXXXXXXX")
trap 'rm -f "$marker"' EXIT
export WEXEL_TEST_STARTED="Z:${marker//\//\\}" WINEDEBUG=-all
for attempt in 1 2 3; do
    "${WINE:?scripts/env.sh sets WINE}" "$@"
    rc=$?
    if [ $rc -eq 0 ] || [ -e "$marker" ]; then
        exit $rc
    fi
    echo "wine-run: $1 did not start (exit code $rc, attempt $attempt)" >&2
done
exit $rc
