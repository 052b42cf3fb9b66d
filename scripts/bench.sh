#!/bin/bash
# The effect's benchmark: builds QuarvexBench natively in Release (optimised, no sanitizers) in
# $WEXEL_BUILD/bench, makes a 60 s stereo 44.1 kHz float test signal and its left channel as a mono
# file, then times, each the median of $BENCH_RUNS runs (default 3), by processor time (user +
# system): sox's chain (the anchor), a sox chain matched to the effect's work, the stereo chain in
# process at a typical setting (without and with what only an editor reads: meters, histograms,
# waveform) and at 4x oversampling, the mono chain on the mono file against sox
# on the same mono file, the stereo DLL in the project's host under Wine at the typical setting with
# and without the host's start-up, the host's graph alone, and the time to create an instance; then,
# under Wine on a display, a skin's loading (with and without scripts, and flat skins of many
# siblings), a knob's repaint, a curve graph's repaint and a curve-over-time map's tick, and the
# editor's opening and its thread's share of a core. Every figure of the chain is given as sox's time
# in the same run divided by ours. Needs sox (scripts/setup.sh installs it). BENCH_CPU=7 pins the
# timed runs to core 7 (the builds are not pinned). Everything is built before the first row, and
# each build says what it builds. A step that fails says what failed and why (its exit code and the
# end of its output), and the rows after it still run; the bench then ends with exit code 1. A row
# that misses its target says so beside it (the exit code stays 0). BENCH_ONLY=build stops once
# QuarvexBench is built (the test BenchBuild runs that much).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
# The library prefix (the native script library is in it), the compiler cache and Wine, as every
# script takes them.
source "$HERE/env.sh"
ROOT=$WEXEL_ROOT
BUILD=${WEXEL_BUILD:-$ROOT/build}/bench
RUNS=${BENCH_RUNS:-3}
SECONDS_OF_AUDIO=60

[ "${BENCH_ONLY:-}" = build ] || command -v sox >/dev/null ||
    { echo "bench: sox is missing (apt-get install sox)" >&2; exit 1; }

WORK=$BUILD/audio
mkdir -p "$WORK"
# What a step printed, kept aside: a step that fails shows the end of it.
STEP_OUTPUT=$WORK/step-output.log
# A step failed in this run (some run inside a subshell): the bench ends with exit code 1.
FAILURE_MARK=$WORK/a-step-failed
rm -f "$FAILURE_MARK"
# step_failed <what> <exit code> <log>: says what failed, how, and the end of what it printed.
step_failed() {
    touch "$FAILURE_MARK"
    echo "bench: $1 failed (exit code $2):" >&2
    tr -d '\r' <"$3" | grep -v '^[[:space:]]*$' | tail -n 8 | sed 's/^/bench:   /' >&2
}
# quiet_step <what> <command...>: runs a step with its output aside; false, after saying why, when it
# fails.
quiet_step() {
    local what=$1 status=0
    shift
    "$@" >"$STEP_OUTPUT" 2>&1 </dev/null || status=$?
    [ $status -eq 0 ] || { step_failed "$what" $status "$STEP_OUTPUT"; return 1; }
}
echo ">> building QuarvexBench natively in Release in $BUILD: the effect's DSP and the framework libraries it" \
     "needs (a few minutes the first time)"
quiet_step "configuring the native Release build in $BUILD" \
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DDEPS_PREFIX="$PREFIX" || exit 1
quiet_step "building QuarvexBench natively" cmake --build "$BUILD" -j"$JOBS" --target QuarvexBench || exit 1
[ "${BENCH_ONLY:-}" != build ] || exit 0
BENCH=$BUILD/tools/QuarvexBench
INPUT=$WORK/input.wav
[ -s "$INPUT" ] || quiet_step "generating the test signal" \
    "$BENCH" generate "$INPUT" --seconds $SECONDS_OF_AUDIO --rate 44100 --channels 2 || exit 1
MONO_INPUT=$WORK/input-mono.wav
[ -s "$MONO_INPUT" ] || sox -V1 "$INPUT" "$MONO_INPUT" remix 1
# A short file of the same kind: the host's run on it is its start-up and set-up alone.
SHORT_INPUT=$WORK/input-short.wav
[ -s "$SHORT_INPUT" ] || sox -V1 "$INPUT" "$SHORT_INPUT" trim 0 0.1

# The Windows programs of the rows under Wine (the chain alone needs none), and the Wine prefix of
# the rows on a display, made before the first row so that nothing comes between the rows. When
# the build fails, the rows of the chain still run.
CROSS_BUILT=0
if [ "${BENCH_FILTER:-chain}" = chain ]; then
    echo ">> building for Windows (scripts/build.sh): the stereo DLL, the host, the tests' stand-in effect and the" \
         "benchmark programs SkinBench, WidgetBench, GraphBench and AllocationBench (a few minutes the first time)"
    quiet_step "building the DLL and the Windows tools (scripts/build.sh)" \
        bash "$HERE/build.sh" QuarvexDX QuarvexHost ScalingFilterModule SkinBench WidgetBench GraphBench AllocationBench &&
        CROSS_BUILT=1
    CROSS=${WEXEL_BUILD:-$ROOT/build}
    if [ $CROSS_BUILT = 1 ] && [ ! -e "$CROSS/wineprefix/system.reg" ]; then
        echo ">> creating the Wine prefix of the rows on a display, $CROSS/wineprefix (once, about 20 s)"
        ( BUILD=$CROSS; source "$HERE/wine-session.sh" >/dev/null ) || true
    fi
fi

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

# What the last timed run printed: a failed row shows the end of it.
FAILURE_OUTPUT=$WORK/failed-run.log
# median_of <command...>: the median wall time and the median processor time (user + system,
# children included) of $RUNS runs, in seconds. Processor time stays true on a core that others
# share; wall time does not.
median_of() {
    local walls=() cpus=() t wall user sys pin=()
    [ -z "${BENCH_CPU:-}" ] || pin=(taskset -c "$BENCH_CPU")
    for ((r = 0; r < RUNS; ++r)); do
        local status=0
        t=$( { TIMEFORMAT='%R %U %S'; time "${pin[@]}" "$@" >"$FAILURE_OUTPUT" 2>&1 </dev/null; } 2>&1 ) || status=$?
        if [ $status -ne 0 ]; then
            echo $status >"$FAILURE_OUTPUT.status"
            echo "failed failed"
            return
        fi
        read -r wall user sys <<<"$t"
        walls+=("$wall")
        cpus+=("$(echo "$user + $sys" | bc)")
    done
    echo "$(median "${walls[@]}") $(median "${cpus[@]}")"
}
# median <numbers...>: the middle one (the mean of the two middle ones for an even count).
median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                                            else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The anchor: gain, one compand, one equaliser, overdrive, a high-pass and a low-pass.
SOX_CHAIN=(gain 6 compand 0.01,0.2 -60,-60,-20,-15 equalizer 1000 1q 6 overdrive 20 20 highpass 40 lowpass 16000
           gain -3)
# The effect's work at the typical setting in sox's terms: a gate-like and a compressing compand,
# three peaking equalisers, overdrive, one high-pass and two low-pass (the post equaliser's cuts),
# and a limiting compand.
MATCHED_CHAIN=(compand 0.001,0.1 -90,-120,-50,-50 compand 0.01,0.2 -60,-60,-20,-13.4 gain 6
               equalizer 100 1q 3 equalizer 1000 1q -4 equalizer 5000 1q 6 overdrive 20 20
               highpass 40 lowpass 16000 lowpass 16000 gain -3 compand 0,0.05 -1,-1,0,-1)
read -r SOX_WALL SOX <<<"$(median_of sox -V1 "$INPUT" "$WORK/sox.wav" "${SOX_CHAIN[@]}")"
[ "$SOX" != failed ] || { step_failed "sox (the anchor of every row)" "$(cat "$FAILURE_OUTPUT.status")" "$FAILURE_OUTPUT"; exit 1; }
# report <name> <reference cpu> <wall> <cpu>: multiples of real time and the reference's time over
# ours, by processor time; an anchor (reference "-") has no ratio to print. A failed row says why,
# and the rows after it still run.
report() {
    local name=$1 reference=$2 wall=$3 cpu=$4
    if [ "$cpu" = failed ]; then
        step_failed "$name" "$(cat "$FAILURE_OUTPUT.status")" "$FAILURE_OUTPUT"
        return
    fi
    local ratio="  (anchor)"
    if [ "$reference" = failed ]; then
        ratio="  (its anchor failed)"
    elif [ "$reference" != - ]; then
        ratio=$(printf 'sox/ours %5.2f' "$(echo "scale=3; $reference / $cpu" | bc)")
    fi
    printf '%-44s %6.3f s wall  %6.3f s cpu  %6.1fx real time  %s\n' "$name" "$wall" "$cpu" \
        "$(echo "scale=3; $SECONDS_OF_AUDIO / $cpu" | bc)" "$ratio"
}
# mark_missed_target: copies rows, and says beside a row that prints its target and misses it so.
mark_missed_target() { awk -f "$HERE/missed-target.awk"; }
CPU_MODEL=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo "QuarvexBench: ${SECONDS_OF_AUDIO} s stereo 44.1 kHz float, blocks of 512, median of $RUNS runs, processor time"
echo "  $(date -u '+%F %H:%M UTC'), ${CPU_MODEL:-$(uname -m)}, core ${BENCH_CPU:-any}, load$(uptime | sed 's/.*load average//')"
cat <<'EOF_ROWS'
  Each row: wall time, processor time (user + system), the audio's length over the processor time,
  and sox/ours, the anchor's processor time over the row's (above 1: faster than sox). Rows:
    sox (the anchor)          sox's chain (gain, compander, equaliser, overdrive, high-pass,
                              low-pass) on the stereo file: what the stereo rows are measured against
    sox, chain matched        sox doing the effect's work at the typical setting in its own terms
    stereo ...                the effect's chain in process (QuarvexBench) at the typical setting,
                              with the editor's meters and curves computed too, and at 4x oversampling
    sox on the mono file      the anchor's chain on the mono file: what the mono row is measured against
    mono ...                  the mono chain on the mono file
    stereo DLL in QuarvexHost the plug-in DLL in the project's host under Wine, with the host's
                              start-up and without it (less a run on 0.1 s), then its cost over the chain
    stand-in effect           the host's graph alone, through the tests' effect that only scales
    instance creation         creating the stereo plug-in, the median of 50 after the first
    operator new and delete   a block allocated and freed by the program's operator new, which
                              counts toward the scripts' memory budgets, under Wine: on a thread
                              without scripts, while a script runs on another, and counted, against
                              malloc and free alone (AllocationBench)
    skin open                 a skin of 200 elements from its loading to its first paint (SkinBench)
    scripts added to skin open  the same skin with 50 script actions and 10 script triggers, less
                              the skin alone (SkinBench --scripts)
    flat skin                 1000 and 8000 sibling images opened, painted and closed, and the time per
                              sibling, which should not grow with their number
    knob repaint              one knob moved among 50 film-strip knobs, from the parameter's change to
                              the end of the window's repaint of that knob (WidgetBench)
    curve graph repaint       a 400x200 curve graph with its grid and rulers repainted (GraphBench)
    curve-over-time tick      a 400x200 curve-over-time map's 50 ms tick shown in its window (GraphBench)
    editor open               the stereo DLL's property page in the host's window, from its activation
                              to its first complete paint of the factory skin (QuarvexHost editor)
    editor thread             the share of a core the editor's GUI thread uses while the page is open
                              and audio streams through the plug-in at the pace of real time
  A row with a target that its figure misses says so beside it: "<< misses its target".
EOF_ROWS
report "sox (the anchor)" - "$SOX_WALL" "$SOX"
report "sox, chain matched to the effect" "$SOX" $(median_of sox -V1 "$INPUT" "$WORK/sox-matched.wav" "${MATCHED_CHAIN[@]}")
STEREO_RUN=$(median_of "$BENCH" process "$INPUT" "$WORK/stereo.wav" "${STEREO[@]}")
report "stereo $FILTER, typical setting" "$SOX" $STEREO_RUN
report "stereo $FILTER, typical, editor's outputs too" "$SOX" \
    $(median_of "$BENCH" process "$INPUT" "$WORK/stereo-display.wav" "${STEREO[@]}" --display)
report "stereo $FILTER, 4x oversampling" "$SOX" \
    $(median_of "$BENCH" process "$INPUT" "$WORK/stereo4x.wav" "${STEREO[@]}" --set "Oversample=2")
read -r SOX_MONO_WALL SOX_MONO <<<"$(median_of sox -V1 "$MONO_INPUT" "$WORK/sox-mono.wav" "${SOX_CHAIN[@]}")"
report "sox on the mono file (the mono anchor)" - "$SOX_MONO_WALL" "$SOX_MONO"
report "mono $FILTER on the mono file" "$SOX_MONO" \
    $(median_of "$BENCH" process "$MONO_INPUT" "$WORK/mono.wav" "${MONO[@]}")

# The stereo DLL as a host runs it: registered in the project's Wine prefix and driven by the
# project's host (cross-built, scripts/build.sh) in the system's filter graph on the same file at
# the same typical setting (as normalised positions), the effect's tail rendered after the end of
# the stream included. The host's source delivers samples of $HOST_BLOCK frames (default 8192, as
# an offline render does): each sample costs the graph and Wine a fixed amount, about 0.4 ms of
# processor time here, so that samples of 512 frames would cost more than the effect itself. With the host's start-up: the whole command (Wine's start,
# the DLL's loading, reading and writing the files). Without it: the same less a run on 0.1 s of
# the file, which starts, sets up and writes the same way. Wine's server, a process of its own, is
# not counted. Then the graph's own cost through the tests' stand-in effect, which only scales, and
# the time to create an instance (the median of 50 creations after the first, which loads the DLL).
[ "$FILTER" = chain ] && [ $CROSS_BUILT = 1 ] || { [ ! -e "$FAILURE_MARK" ] || exit 1; exit 0; }
STEREO_DLL="$CROSS/VL Quarvex DX.dll"
STANDIN_DLL="$CROSS/tests/ScalingFilterModule.dll"
STEREO_CLSID="{BB462EB7-4D89-4866-A4F8-A0340435C754}"
HOST_BLOCK=${HOST_BLOCK:-8192}
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# wine_step <what> <program> <args...>: a step under Wine in the current Wine prefix, its output
# without carriage returns; a failure says what failed and why, and the rows after it still run.
wine_step() {
    local what=$1 status=0
    shift
    "$WINE" "$@" >"$STEP_OUTPUT" 2>&1 </dev/null || status=$?
    if [ $status -ne 0 ]; then
        step_failed "$what" $status "$STEP_OUTPUT"
        return 1
    fi
    tr -d '\r' <"$STEP_OUTPUT"
}
# register <dll> [/u]: registers (or unregisters) a DLL in the current Wine prefix.
register() {
    wine_step "regsvr32 ${2:-}of $(basename "$1") in the Wine prefix $WINEPREFIX" regsvr32 /s ${2:+"$2"} \
        "$(winpath "$1")" >/dev/null
}
register "$STEREO_DLL" || true
HOST_PARAMS=()
while read -r position; do HOST_PARAMS+=(--param "$position"); done < <("$BENCH" positions "${TYPICAL[@]}")
# host_run <plugin> <input> <output> [params...]: the host's process command under Wine, which
# must succeed (median_of reports its failure).
host_run() {
    local plugin=$1 input=$2 output=$3
    shift 3
    "$WINE" "$CROSS/tools/QuarvexHost.exe" process "$plugin" "$(winpath "$input")" \
        "$(winpath "$output")" --block "$HOST_BLOCK" --timeout 600 "$@"
}
echo "the host's samples: $HOST_BLOCK frames"
read -r FULL_WALL FULL_CPU <<<"$(median_of host_run "$STEREO_CLSID" "$INPUT" "$WORK/host.wav" "${HOST_PARAMS[@]}")"
report "stereo DLL in QuarvexHost, with start-up" "$SOX" "$FULL_WALL" "$FULL_CPU"
if [ "$FULL_CPU" != failed ]; then
    read -r SHORT_WALL SHORT_CPU <<<"$(median_of host_run "$STEREO_CLSID" "$SHORT_INPUT" "$WORK/host-short.wav" \
                                       "${HOST_PARAMS[@]}")"
    if [ "$SHORT_CPU" = failed ]; then
        report "stereo DLL in QuarvexHost on 0.1 s (its start-up)" "$SOX" failed failed
    else
        NET_WALL=$(echo "$FULL_WALL - $SHORT_WALL" | bc)
        NET_CPU=$(echo "$FULL_CPU - $SHORT_CPU" | bc)
        report "stereo DLL in QuarvexHost, without start-up" "$SOX" "$NET_WALL" "$NET_CPU"
        read -r _ STEREO_CPU <<<"$STEREO_RUN"
        [ "$STEREO_CPU" = failed ] ||
            printf '%-44s %6.2f times the stereo chain in process (target: at most 1.5)\n' \
                "  the host without start-up" "$(echo "scale=3; $NET_CPU / $STEREO_CPU" | bc)" | mark_missed_target
    fi
fi
# The graph's own cost: the same run through the tests' stand-in effect, which only scales.
if register "$STANDIN_DLL"; then
    report "stand-in effect in QuarvexHost, with start-up" "$SOX" \
        $(median_of host_run "wexel scaling test effect" "$INPUT" "$WORK/host-standin.wav")
    register "$STANDIN_DLL" /u || true
fi
wine_step "creating instances of the stereo DLL (QuarvexHost create)" \
    "$CROSS/tools/QuarvexHost.exe" create "$STEREO_CLSID" --count 51 |
    sed 's/^created [^ ]* \([0-9]*\) times: /instance creation (stereo DLL, \1 times): /; s/$/ (target: median under 20 ms)/' |
    mark_missed_target || true
# The program's operator new and delete, which every allocation of the DLL goes through on every
# thread (the streaming thread's too) and which count toward the skin scripts' memory budgets: the
# median time of a block allocated and freed in batches of mixed sizes, on a thread without scripts,
# while a script's budget is open on another thread, and counted toward a budget, against malloc and
# free alone.
wine_step "AllocationBench" "$CROSS/tools/AllocationBench.exe" || true
# in_session <what> <function>: the function's steps in a Wine session of the tests' own (a display
# and the build's test prefix), which ends with them; a session that cannot start says why, and the
# rows after it still run.
in_session() {
    local status=0
    (
        BUILD=$CROSS
        # Its own lines (the Wine prefix made) would come between the rows.
        source "$HERE/wine-session.sh" >/dev/null
        "$2"
    ) || status=$?
    [ $status -eq 0 ] || { touch "$FAILURE_MARK"; echo "bench: $1 did not run (exit code $status)" >&2; }
}
# A skin of 200 elements (layouts, images, texts) in a skin widget of a top-level window on the
# tests' display: from the start of its loading to the end of its first complete paint, the median
# of 15 runs after a first one that fills the caches (wall time under Wine).
skin_rows() {
    wine_step "SkinBench, a skin of 200 elements" "$CROSS/tools/SkinBench.exe" --elements 200 --runs 15 |
        mark_missed_target
    wine_step "SkinBench, the skin with scripts" "$CROSS/tools/SkinBench.exe" --elements 200 --runs 15 --scripts |
        mark_missed_target
    # Flat skins of a thousand and of eight thousand images side by side, opened and closed: the
    # time per sibling stays the same when each sibling's addition, placement, invalidation and
    # removal is independent of how many others there are.
    for siblings in 1000 8000; do
        wine_step "SkinBench, a flat skin of $siblings images" "$CROSS/tools/SkinBench.exe" --flat \
            --elements $siblings --runs 3
    done
    return 0
}
in_session "the skin rows" skin_rows
# One knob moved among 50 film-strip knobs of a light-widget host in a top-level window on the
# tests' display: from the parameter's change to the end of the window's repaint, which covers the
# knob's own rectangle only; the median of 200 moves (wall time under Wine).
widget_rows() { wine_step "WidgetBench" "$CROSS/tools/WidgetBench.exe" | mark_missed_target || true; }
in_session "the knob row" widget_rows
# A 400 by 200 curve graph of the effect's transfer curve over its curve grid with both curve
# rulers, repainted whole while the curve changes; and a 400 by 200 curve-over-time colour map's
# 50 ms tick with its new lines shown in the window; the median of 200 each (wall time under Wine).
graph_rows() { wine_step "GraphBench" "$CROSS/tools/GraphBench.exe" | mark_missed_target || true; }
in_session "the graph rows" graph_rows
# The stereo DLL's editor on its property page in a window of the host, as a DirectX host shows it:
# the median of 15 openings, each from the page's activation to the end of its first complete paint
# of the factory skin (wall time under Wine); then, with a 5 s signal streaming through the plug-in
# at the pace of real time, the processor time of the editor's GUI thread over 10 s, as a share of
# one core, at the plug-in's default refresh rate. The session's prefix is the tests', where the
# tests may have left the DLL unregistered: the step registers it there, and unregisters it after.
editor_rows() {
    quiet_step "generating the editor's signal" "$BENCH" generate "$WORK/editor-in.wav" --seconds 5 || return 0
    register "$STEREO_DLL" || return 0
    wine_step "the editor (QuarvexHost editor)" "$CROSS/tools/QuarvexHost.exe" editor "$STEREO_CLSID" --opens 15 \
        --seconds 10 --input "$(winpath "$WORK/editor-in.wav")" |
        sed -n 's/^\(editor open: median [0-9.]* ms\).*/\1 (target: under 150 ms)/p;
                s/^\(editor thread while streaming: [0-9.]* % of a core\).*/\1 (target: under 5 %)/p' |
        mark_missed_target || true
    register "$STEREO_DLL" /u || true
}
in_session "the editor rows" editor_rows
[ ! -e "$FAILURE_MARK" ] || exit 1
