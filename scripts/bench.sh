#!/bin/bash
# The effect's benchmark: builds QuarvexBench natively in Release (optimised, no sanitizers) in
# $WEXEL_BUILD/bench, makes a 60 s stereo 44.1 kHz float test signal, then times sox's comparable
# chain and our own runs on it, each the best of $BENCH_RUNS (default 3), and prints for each its
# time, its multiple of real time and sox's time divided by ours. Needs sox (scripts/setup.sh
# installs it). BENCH_CPU=7 pins the timed runs to core 7 (the build is not pinned). Last, the
# stereo DLL in the project's host under Wine on the same file, and the time to create an instance.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${WEXEL_BUILD:-$ROOT/build}/bench
RUNS=${BENCH_RUNS:-3}
SECONDS_OF_AUDIO=60
JOBS=${JOBS:-$(nproc)}

command -v sox >/dev/null || { echo "bench: sox is missing (apt-get install sox)" >&2; exit 1; }

export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/wexel/ccache}
export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc \
      -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target QuarvexBench >/dev/null
BENCH=$BUILD/tools/QuarvexBench

WORK=$BUILD/audio
mkdir -p "$WORK"
INPUT=$WORK/input.wav
[ -s "$INPUT" ] || "$BENCH" generate "$INPUT" --seconds $SECONDS_OF_AUDIO --rate 44100 --channels 2

# A typical active setting: gate, compressor, three bands of the pre equaliser, both cuts of the
# post equaliser, drive on a curve off the diagonal, the limiter on; no spectrum analysis.
TYPICAL=(
    --set "G Threshold=-50" --set "G Ratio=4"
    --set "C Threshold=-20" --set "C Ratio=0.33"
    --set "Makeup Gain=6"
    --set "Pre P1 Gain=3" --set "Pre P2 Gain=-4" --set "Pre P3 Gain=6"
    --set "Post LC Frequency=40" --set "Post LC Slope=2"
    --set "Post HC Frequency=16000" --set "Post HC Slope=4"
    --set "X+ Down=0.2" --set "Y+ Down=0.4" --set "X+ Up=0.6" --set "Y+ Up=0.8"
    --set "Smooth=30" --set "Drive=5"
    --set "Out Gain=-3" --set "Limiter=1"
)
FILTER=${BENCH_FILTER:-chain}
case $FILTER in
    chain) STEREO=(--filter stereo "${TYPICAL[@]}"); MONO=(--filter mono --channel 0 "${TYPICAL[@]}") ;;
    # the distortion core alone
    core) CORE=(--set "X+ Down=0.2" --set "Y+ Down=0.4" --set "X+ Up=0.6" --set "Y+ Up=0.8"
                --set "Smooth=30" --set "Drive=5")
          STEREO=(--filter core "${CORE[@]}"); MONO=(--filter core-mono --channel 0 "${CORE[@]}") ;;
    *) echo "bench: BENCH_FILTER is chain or core" >&2; exit 2 ;;
esac

# best_of <command...>: the shortest wall time and the shortest processor time (user + system) of
# $RUNS runs, in seconds. Processor time stays true on a core that others share; wall time does not.
best_of() {
    local best_wall="" best_cpu="" t wall user sys cpu pin=()
    [ -z "${BENCH_CPU:-}" ] || pin=(taskset -c "$BENCH_CPU")
    for ((r = 0; r < RUNS; ++r)); do
        if ! t=$( { TIMEFORMAT='%R %U %S'; time "${pin[@]}" "$@" >/dev/null 2>&1; } 2>&1 ); then
            echo "failed failed"
            return
        fi
        read -r wall user sys <<<"$t"
        cpu=$(echo "$user + $sys" | bc)
        if [ -z "$best_wall" ] || [ "$(echo "$wall < $best_wall" | bc)" = 1 ]; then best_wall=$wall; fi
        if [ -z "$best_cpu" ] || [ "$(echo "$cpu < $best_cpu" | bc)" = 1 ]; then best_cpu=$cpu; fi
    done
    echo "$best_wall $best_cpu"
}

SOX=$(best_of sox -V1 "$INPUT" "$WORK/sox.wav" gain 6 compand 0.01,0.2 -60,-60,-20,-15 equalizer 1000 1q 6 \
      overdrive 20 20 highpass 40 lowpass 16000 gain -3)
read -r SOX_WALL SOX <<<"$SOX"
[ "$SOX" != failed ] || { echo "bench: sox failed" >&2; exit 1; }
# report <name> <wall> <cpu>: multiples of real time and sox's time over ours, by processor time.
report() {
    local name=$1 wall=$2 cpu=$3
    if [ "$cpu" = failed ]; then
        echo "bench: $name failed" >&2
        exit 1
    fi
    printf '%-34s %6.3f s wall  %6.3f s cpu  %6.1fx real time  sox/ours %5.2f\n' "$name" "$wall" "$cpu" \
        "$(echo "scale=3; $SECONDS_OF_AUDIO / $cpu" | bc)" "$(echo "scale=3; $SOX / $cpu" | bc)"
}
CPU_MODEL=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo "QuarvexBench: ${SECONDS_OF_AUDIO} s stereo 44.1 kHz float, blocks of 512, best of $RUNS runs"
echo "  $(date -u '+%F %H:%M UTC'), ${CPU_MODEL:-$(uname -m)}, core ${BENCH_CPU:-any}"
report "sox" "$SOX_WALL" "$SOX"
report "stereo $FILTER" $(best_of "$BENCH" process "$INPUT" "$WORK/stereo.wav" "${STEREO[@]}")
report "stereo $FILTER, 4x oversampling" \
    $(best_of "$BENCH" process "$INPUT" "$WORK/stereo4x.wav" "${STEREO[@]}" --set "Oversample=2")
report "mono $FILTER (left channel)" $(best_of "$BENCH" process "$INPUT" "$WORK/mono.wav" "${MONO[@]}")

# The stereo DLL as a host runs it: registered in the project's Wine prefix and driven by the
# project's host (cross-built, scripts/build.sh) in the system's filter graph on the same file, at
# the effect's default setting, next to the same setting in process. The host times the graph's
# run alone (no Wine start, no file reading or writing), including the effect's tail that the
# filter renders after the end of the stream; its multiple of real time counts the file's 60 s.
# Then the graph's own cost through a stand-in effect, and the time to create an instance (the
# median of 50 creations after the first, which loads the DLL).
bash "$HERE/build.sh" >/dev/null
source "$HERE/env.sh"
CROSS=${WEXEL_BUILD:-$ROOT/build}
STEREO_CLSID="{BB462EB7-4D89-4866-A4F8-A0340435C754}"
# wine_quiet [taskset -c N] <program> <args...>: the program under Wine, its output without carriage
# returns; a pinning prefix goes before Wine, which would take it for a Windows program.
wine_quiet() {
    local pin=()
    [ "${1:-}" != taskset ] || { pin=("$1" "$2" "$3"); shift 3; }
    LANG=C.UTF-8 LC_ALL=C.UTF-8 "${pin[@]}" "$WINE" "$@" 2>/dev/null </dev/null | tr -d '\r'
}
wine_quiet regsvr32 /s "$(winpath "$CROSS/VL Quarvex DX.dll")"
report "stereo $FILTER, default setting" $(best_of "$BENCH" process "$INPUT" "$WORK/stereo-default.wav")
# host_figure <name> <plugin>: the best graph time of $RUNS runs of the plug-in in the host.
host_figure() {
    local name=$1 plugin=$2 best="" ms pin=() r seconds
    [ -z "${BENCH_CPU:-}" ] || pin=(taskset -c "$BENCH_CPU")
    for ((r = 0; r < RUNS; ++r)); do
        ms=$(wine_quiet "${pin[@]}" "$CROSS/tools/QuarvexHost.exe" process "$plugin" "$(winpath "$INPUT")" \
                 "$(winpath "$WORK/host.wav")" --block 512 --timeout 600 |
             sed -n 's/^processed in \([0-9.]*\) ms.*/\1/p') || true
        [ -n "$ms" ] || { echo "bench: $name failed in the host" >&2; exit 1; }
        if [ -z "$best" ] || [ "$(echo "$ms < $best" | bc)" = 1 ]; then best=$ms; fi
    done
    seconds=$(echo "scale=3; $best / 1000" | bc)
    printf '%-34s %6.3f s wall                 %6.1fx real time\n' "$name" "$seconds" \
        "$(echo "scale=3; $SECONDS_OF_AUDIO / $seconds" | bc)"
}
host_figure "stereo DLL in QuarvexHost (Wine)" "$STEREO_CLSID"
# The graph's own cost: the same run through the tests' stand-in effect, which only scales.
wine_quiet regsvr32 /s "$(winpath "$CROSS/tests/ScalingFilterModule.dll")"
host_figure "stand-in effect in QuarvexHost" "wexel scaling test effect"
wine_quiet regsvr32 /s /u "$(winpath "$CROSS/tests/ScalingFilterModule.dll")"
wine_quiet "$CROSS/tools/QuarvexHost.exe" create "$STEREO_CLSID" --count 51 |
    sed 's/^created [^ ]* \([0-9]*\) times: /instance creation (stereo DLL, \1 times): /; s/$/ (target: under 20 ms)/'
