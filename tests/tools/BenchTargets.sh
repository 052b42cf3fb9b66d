#!/bin/bash
# A CTest entry: the benchmark's mark beside a row that misses the target it prints
# (scripts/missed-target.awk), over rows as the benchmark prints them: the figure is the row's
# median, else its first number; "under" is missed at the target itself, "at most" only beyond it.
# usage: BenchTargets.sh <checkout>
set -uo pipefail
mark=$1/scripts/missed-target.awk
failures=0
# expect <row> <missed: 1 or 0>
expect() {
    local marked
    marked=$(printf '%s\n' "$1" | awk -f "$mark")
    local wanted=$1
    [ "$2" = 0 ] || wanted="$1  << misses its target"
    if [ "$marked" != "$wanted" ]; then
        echo "BenchTargets: \"$1\" became \"$marked\"" >&2
        failures=$((failures + 1))
    fi
}
expect "knob repaint, 50 knobs: median 0.690 ms (target: under 1 ms)" 0
expect "knob repaint, 50 knobs: median 1.300 ms (target: under 1 ms)" 1
expect "skin open, 200 elements: median 120.5 ms (15 runs, target: under 100 ms)" 1
expect "skin open, 200 elements: median 15.4 ms (15 runs, target: under 100 ms)" 0
expect "editor open: median 157.8 ms (target: under 150 ms)" 1
expect "editor thread while streaming: 5.0 % of a core (target: under 5 %)" 1
expect "editor thread while streaming: 4.6 % of a core (target: under 5 %)" 0
expect "  the host without start-up                    1.50 times the stereo chain in process (target: at most 1.5)" 0
expect "  the host without start-up                    1.77 times the stereo chain in process (target: at most 1.5)" 1
expect "instance creation (stereo DLL, 51 times): first 478.14 ms, then median 18.21 ms, fastest 4.35 ms (target: median under 20 ms)" 0
expect "instance creation (stereo DLL, 51 times): first 47.14 ms, then median 21.00 ms, fastest 4.35 ms (target: median under 20 ms)" 1
expect "curve-over-time tick: median 1.645 ms (400x200 shown in its window, the tick alone 0.110 ms; target: under 1 ms)" 1
expect "stereo chain, typical setting                 0.287 s wall   0.269 s cpu   223.0x real time  sox/ours  1.42" 0
[ $failures = 0 ] && echo "BenchTargets: every row marked as it should be"
exit $((failures > 0))
