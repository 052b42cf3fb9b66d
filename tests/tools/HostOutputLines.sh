#!/bin/bash
# A CTest entry: what scripts/host.sh prints reaches the user as plain lines on both outputs, whether
# they go to files or to a terminal: no Windows line ends, and on a terminal the same text as in the
# files, without the cursor escapes that Wine's console puts around what it sends to one.
# usage: HostOutputLines.sh <checkout> <build folder>
set -uo pipefail
root=$1
export WEXEL_BUILD=$2
source "$root/scripts/env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
host="bash $(printf %q "$root/scripts/host.sh")"
status=0
complain() {
    echo "HostOutputLines: $*" >&2
    status=1
}
# <arguments>|<exit code>|<the output that prints>: lines on the standard output, a failure's line on
# the error output.
for case in "help|0|printed" "list 'No such plug-in'|2|errors"; do
    IFS='|' read -r arguments expected_code output <<<"$case"
    eval "$host $arguments" >printed.txt 2>errors.txt
    code=$?
    [ "$code" = "$expected_code" ] || complain "$arguments: exit code $code, where $expected_code was expected"
    [ -s $output.txt ] || complain "$arguments: nothing on the $output output"
    if [ $output = errors ] && grep -v '^QuarvexHost: ' errors.txt >/dev/null; then
        complain "$arguments: the error output holds more than the host's lines: \"$(cat -A errors.txt)\""
    fi
    for file in printed.txt errors.txt; do
        if grep -q $'\r' $file; then
            complain "$arguments: Windows line ends in the ${file%.txt} output: \"$(head -3 $file | cat -A)\""
        fi
    done
    # Both outputs on a pseudo-terminal that passes line ends as they are.
    script -qefc "stty -onlcr; $host $arguments" /dev/null </dev/null >terminal.txt
    code=$?
    [ "$code" = "$expected_code" ] || complain "$arguments: on a terminal, exit code $code, where $expected_code was expected"
    if ! cmp -s $output.txt terminal.txt; then
        complain "$arguments: on a terminal, \"$(head -c 300 terminal.txt | cat -A)\" where \"$(head -3 $output.txt | cat -A)\" was expected"
    fi
done
exit "$status"
