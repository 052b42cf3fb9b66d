#!/bin/bash
# A CTest entry of the test suite: registers a plug-in DLL in the build's Wine prefix, as regsvr32
# does, then runs the host's validator on it at the continuous integration's size with a fixed seed.
# usage: validate-plugin.sh <QuarvexHost.exe> <plug-in.dll> <registered name> [validate options]
set -uo pipefail
host=$1 dll=$2 name=$3
shift 3
WINEDEBUG=-all "${WINE:?scripts/env.sh sets WINE}" regsvr32 /s "Z:${dll//\//\\}" || {
    echo "validate-plugin: regsvr32 refused $dll" >&2
    exit 1
}
WINEDEBUG=-all exec "$WINE" "$host" validate "$name" --quick --seed 1 "$@"
