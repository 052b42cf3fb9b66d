#!/bin/bash
# Runs the project's host, tools/QuarvexHost, under Wine in this checkout's Wine prefix (where
# scripts/run.sh registered the plug-in DLLs), from the current folder, so that file names are given
# as they are in the shell:
#   bash scripts/host.sh list
#   bash scripts/host.sh process "Vorlin's Quarvex" in.wav out.wav --param Drive=0.7
#   bash scripts/host.sh help
# --tool NAME runs another of the build's Windows programs the same way:
#   bash scripts/host.sh --tool QuarvexBench generate signal.wav --seconds 2
# The run is the supervisor's (tools/WineSupervisor, built with the host): the script hands it over
# at once, so that an interrupt from the start reaches a program that says what became of the run.
# The program's exit code is the run's; a failure of the run's own starts its line with the
# program's name, as the program's own do.
case $0 in */*) root=${0%/*}/.. ;; *) root=.. ;; esac
supervisor=${WEXEL_BUILD:-$root/build}/tools/WineSupervisor
if [ ! -x "$supervisor" ]; then
    name=QuarvexHost
    [ "${1:-}" != --tool ] || [ ! -e "$root/tools/${2:-}/${2:-}.cpp" ] || name=$2
    echo "$name: $supervisor is not built yet: bash scripts/build.sh $name builds it" >&2
    exit 1
fi
exec "$supervisor" host "$root" "$@"
