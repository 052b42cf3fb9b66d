#!/bin/bash
# A CTest entry: scripts/host.sh --tool with a name that is none of the build's Windows programs is a
# command-line mistake (exit code 2) whose one line names the programs it takes.
# usage: HostToolNames.sh <checkout> <build folder>
set -uo pipefail
root=$1
export WEXEL_BUILD=$2
status=0
for tool in Nope ""; do
    message=$(bash "$root/scripts/host.sh" --tool $tool 2>&1 >/dev/null)
    code=$?
    case $code:$message in
        "2:QuarvexHost: --tool "*"takes one of the build's Windows programs: "*"QuarvexBench, QuarvexHost"*) ;;
        *) echo "HostToolNames: --tool ${tool:-without a name}: exit code $code and \"$message\"" >&2; status=1 ;;
    esac
done
exit $status
