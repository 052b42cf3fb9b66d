#!/bin/bash
# The main job: sets the machine up (skipped when done), builds what it runs (both plug-in DLLs with
# their presets, factory skin and about box, the host and the benchmark's tool; scripts/test.sh builds the rest), registers both
# DLLs with regsvr32 in this checkout's Wine prefix (scripts/env.sh), and runs the demo: a
# short generated test signal through the stereo DLL in the project's host (tools/QuarvexHost),
# with a distorting setting, and the plug-in's editor opened on its property page with the signal
# streaming through it. The processed file is $WEXEL_BUILD/demo/demo-out.wav (default build/demo),
# the editor's picture $WEXEL_BUILD/demo/editor.png; the host prints the parameters it set, peak and
# RMS in and out, and the multiple of real time. DEMO_SECONDS sets the signal's length (default 5).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
bash "$HERE/build.sh" QuarvexDX QuarvexDXMono QuarvexHost QuarvexBench
source "$HERE/env.sh"
BUILD=${WEXEL_BUILD:-$WEXEL_ROOT/build}
DEMO=$BUILD/demo
SECONDS_OF_AUDIO=${DEMO_SECONDS:-5}
mkdir -p "$DEMO"

# Every run of a Windows program is the supervisor's (tools/WineSupervisor, which scripts/host.sh
# hands its runs to): a Wine session of the run's own in the prefix, created first when missing.
# Both DLLs are registered in one run.
dlls=("$BUILD/VL Quarvex DX.dll" "$BUILD/VL Quarvex DX(Mono).dll")
if ! "$BUILD/tools/WineSupervisor" wine "$WEXEL_ROOT" run regsvr32 /s "$(winpath "${dlls[0]}")" "$(winpath "${dlls[1]}")"; then
    echo "run: registering ${dlls[0]} and ${dlls[1]} with regsvr32 failed" >&2
    exit 1
fi
echo ">> registered ${dlls[0]} and ${dlls[1]} in $WINEPREFIX"
bash "$HERE/host.sh" list

echo ">> generating ${SECONDS_OF_AUDIO} s of a stereo 44.1 kHz float test signal"
bash "$HERE/host.sh" --tool QuarvexBench generate "$DEMO/demo-in.wav" --seconds "$SECONDS_OF_AUDIO"

# Drive well up on a curve off the diagonal: audibly distorted; the output gain pulled down a
# little and the limiter (on by default) keep the result within full scale.
echo ">> processing it through the stereo DLL"
bash "$HERE/host.sh" process "Vorlin's Quarvex" "$DEMO/demo-in.wav" "$DEMO/demo-out.wav" \
    --param "Drive=0.8" --param "X+ Down=0.2" --param "Y+ Down=0.5" --param "X- Down=0.8" --param "Y- Down=0.5" \
    --param "Out Gain=0.4"
echo ">> the processed signal: $DEMO/demo-out.wav (after the input's ${SECONDS_OF_AUDIO} s comes the effect's"
echo "   tail, the time its audio takes to decay)"
# The editor as a host shows it, its meters moving with the demo (a display of its own when there
# is none).
echo ">> opening the stereo DLL's editor with the signal streaming through it"
bash "$HERE/host.sh" editor "Vorlin's Quarvex" --input "$DEMO/demo-in.wav" --seconds 2 --capture "$DEMO/editor.png"
echo ">> next: README.md shows how to process your own files (bash scripts/host.sh help)"
