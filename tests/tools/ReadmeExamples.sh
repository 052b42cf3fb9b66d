#!/bin/bash
# A CTest entry: runs every example of README.md fenced as ```sh, as written, one after the other
# from the top folder of the checkout, on what scripts/run.sh leaves (both DLLs registered in the
# Wine prefix, the demo's input in build/demo). Examples fenced as ```bash are shown and not run
# here: the two main commands, the validator (its own entries Validate.*) and the benchmark.
# usage: ReadmeExamples.sh <checkout> <build folder>
set -uo pipefail
root=$1
export WEXEL_BUILD=$2
cd "$root"
for dll in "VL Quarvex DX.dll" "VL Quarvex DX(Mono).dll"; do
    path=$WEXEL_BUILD/$dll
    WINEDEBUG=-all "${WINE:?scripts/env.sh sets WINE}" regsvr32 /s "Z:${path//\//\\}" || {
        echo "ReadmeExamples: regsvr32 refused $dll" >&2
        exit 1
    }
done
mkdir -p build/demo
bash scripts/host.sh --tool QuarvexBench generate build/demo/demo-in.wav --seconds 5 || exit 1

examples=$(mktemp -d)
trap 'rm -rf "$examples"' EXIT
awk -v dir="$examples" '
    /^```sh$/ { n++; file = sprintf("%s/%02d.sh", dir, n); inside = 1; next }
    /^```/ { inside = 0; next }
    inside { print > file }
' README.md
count=$(find "$examples" -name '*.sh' | wc -l)
if [ "$count" -lt 5 ]; then
    echo "ReadmeExamples: only $count examples found in README.md" >&2
    exit 1
fi
status=0
for example in "$examples"/*.sh; do
    echo "== README example $(basename "$example" .sh):"
    cat "$example"
    if ! bash -e "$example"; then
        echo "== FAILED: README example $(basename "$example" .sh)"
        status=1
    fi
done
exit $status
