#!/bin/bash
# Compares the effect's output of this tree with that of another build of QuarvexBench, setting by
# setting, so that a change meant to be faster shows whether it kept the samples:
#   scripts/compare-output.sh REFERENCE_BENCH [SETTING_NAME...]
# REFERENCE_BENCH is a QuarvexBench built from the code to compare against (for instance a
# worktree of main's last commit: `bash scripts/bench.sh` builds one in build/bench/tools). This
# tree's QuarvexBench is built in Release in $WEXEL_BUILD/bench, as the benchmark builds it. Each
# setting processes a 5 s test signal (stereo, or mono for the mono filter) with both and prints
# "identical" or the largest difference of a sample, in dB below full scale. Exits with 1 when
# one differs by more than $TOLERANCE_DB below full scale (default: any difference fails).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${WEXEL_BUILD:-$ROOT/build}/bench
JOBS=${JOBS:-$(nproc)}
[ $# -ge 1 ] || { echo "usage: scripts/compare-output.sh REFERENCE_BENCH [SETTING_NAME...]" >&2; exit 2; }
REFERENCE=$(realpath "$1")
shift
[ -x "$REFERENCE" ] || { echo "compare-output: $REFERENCE is not a program" >&2; exit 2; }

export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/wexel/ccache}
export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc \
      -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target QuarvexBench >/dev/null
OURS=$BUILD/tools/QuarvexBench

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$OURS" generate "$WORK/stereo.wav" --seconds 5 --channels 2
"$OURS" generate "$WORK/mono.wav" --seconds 5 --channels 1
# The stereo signal with its second second scaled into the denormal range (and its sign of zero
# kept) and its third second silent: the input's flush, silent blocks, and the stages' tails and
# rests after them.
python3 - "$WORK/stereo.wav" "$WORK/quiet.wav" <<'EOF_QUIET'
import array, sys
data = bytearray(open(sys.argv[1], 'rb').read())
at = 12
while data[at:at + 4] != b'data':
    at += 8 + int.from_bytes(data[at + 4:at + 8], 'little')
samples = array.array('f')
samples.frombytes(bytes(data[at + 8:]))
rate = 44100
for k in range(2 * rate, 4 * rate):
    samples[k] *= 1e-39
for k in range(4 * rate, 6 * rate):
    samples[k] = -0.0 if k % 7 == 0 else 0.0
data[at + 8:] = samples.tobytes()
open(sys.argv[2], 'wb').write(data)
EOF_QUIET

TYPICAL='--set "G Threshold=-50" --set "G Ratio=4" --set "C Threshold=-20" --set "C Ratio=0.33"
    --set "Makeup Gain=6" --set "Pre P1 Gain=3" --set "Pre P2 Gain=-4" --set "Pre P3 Gain=6"
    --set "Post LC Frequency=40" --set "Post LC Slope=2" --set "Post HC Frequency=16000"
    --set "Post HC Slope=4" --set "X+ Down=0.2" --set "Y+ Down=0.4" --set "X+ Up=0.6" --set "Y+ Up=0.8"
    --set "Smooth=30" --set "Drive=5" --set "Out Gain=-3" --set "Limiter=1"'
# The gate and the compressor working on most frames (hard ratios, fast times), the limiter driven.
HOT='--set "G Threshold=-30" --set "G Ratio=8" --set "G Release=5" --set "C Threshold=-40" --set "C Ratio=0.1"
    --set "C Attack=0" --set "C Release=30" --set "Out Gain=12" --set "Limiter=1"'
# name | filter and input | settings
SETTINGS=(
    "default|stereo|"
    "typical|stereo|$TYPICAL"
    "typical-display|stereo|$TYPICAL --display"
    "typical-2x|stereo|$TYPICAL --set Oversample=1"
    "typical-4x|stereo|$TYPICAL --set Oversample=2"
    "typical-4x-mix|stereo|$TYPICAL --set Oversample=2 --set Mix=60"
    "mono-typical|mono|$TYPICAL"
    "mono-4x|mono|$TYPICAL --set Oversample=2 --set Mix=80"
    "dynamics-range|stereo|$TYPICAL --set \"Dyn Range=80\" --set \"Dyn Threshold=10\" --set \"Dyn Ceiling=60\" --set \"Shape Mix=70\""
    "rectify-bits|stereo|$TYPICAL --set Rectify=60 --set \"Bit Depth=6\" --set Symmetric=0 --set \"X- Down=-0.3\""
    "decimation-shift|stereo|$TYPICAL --set Decimation=4 --set \"Anti Alias=1\" --set \"Shift Amount=50\" --set \"Shift Freq=300\""
    "equalisers|stereo|--set \"Pre LS Gain=4\" --set \"Pre HS Gain=-3\" --set \"Pre Comb Mix=40\" --set \"Post P2 Gain=5\" --set \"Post Comb Mix=30\" --set \"In Gain=3\""
    "side-chain-gate|stereo|$TYPICAL --set \"Side Chain=1\" --set \"Dyn Range=100\" --set Ravage=1"
    "quiet-typical|quiet|$TYPICAL"
    "quiet-gains|quiet|$TYPICAL --set \"In Gain=12\" --set \"Pre Gain=-6\" --set \"Post Gain=3\" --set \"Out Gain=0\""
    "quiet-stages-on|quiet|$TYPICAL --set \"Pre LS Gain=4\" --set \"Pre HS Gain=-3\" --set \"Pre Comb Mix=40\" --set \"Pre Analysis=1\" --set \"Post P1 Gain=5\" --set \"Post Analysis=1\" --set \"Side Chain=3\" --set Limiter=0"
    "quiet-stages-off|quiet|--set \"Pre Enable=0\" --set \"Post Enable=0\" --set Ravage=0 --set \"G Ratio=1\" --set \"C Ratio=1\""
    "dynamics-hot|stereo|$HOT"
    "mono-dynamics-hot|mono|$HOT"
)
# wanted: the settings named on the command line, or all.
wanted() {
    [ $# -eq 0 ] && return 0
    local name=$1
    shift
    for w in "${NAMES[@]}"; do [ "$w" = "$name" ] && return 0; done
    return 1
}
NAMES=("$@")
status=0
for entry in "${SETTINGS[@]}"; do
    IFS='|' read -r name kind settings <<<"$entry"
    [ ${#NAMES[@]} -eq 0 ] || wanted "$name" "${NAMES[@]}" || continue
    case $kind in
        stereo) args="--filter stereo" input=$WORK/stereo.wav ;;
        mono) args="--filter mono --channel 0" input=$WORK/mono.wav ;;
        quiet) args="--filter stereo" input=$WORK/quiet.wav ;;
    esac
    eval "\"$REFERENCE\" process \"$input\" \"$WORK/reference.wav\" $args $settings" >/dev/null
    eval "\"$OURS\" process \"$input\" \"$WORK/ours.wav\" $args $settings" >/dev/null
    if cmp -s "$WORK/reference.wav" "$WORK/ours.wav"; then
        printf '%-18s identical\n' "$name"
        continue
    fi
    difference=$(python3 - "$WORK/reference.wav" "$WORK/ours.wav" <<'EOF'
import array, math, sys

def samples(path):
    data = open(path, 'rb').read()
    at = 12
    while at + 8 <= len(data):
        size = int.from_bytes(data[at + 4:at + 8], 'little')
        if data[at:at + 4] == b'data':
            values = array.array('f')
            values.frombytes(data[at + 8:at + 8 + size // 4 * 4])
            return values
        at += 8 + size + (size & 1)
    sys.exit('no data chunk in ' + path)

a, b = samples(sys.argv[1]), samples(sys.argv[2])
if len(a) != len(b):
    print('lengths %d and %d' % (len(a), len(b)))
    sys.exit()
largest = max(abs(x - y) for x, y in zip(a, b))
print('%.1f' % (20 * math.log10(largest)) if largest > 0 else '-inf')
EOF
)
    printf '%-18s differs: largest difference %s dB\n' "$name" "$difference"
    if [ -z "${TOLERANCE_DB:-}" ] || ! awk -v d="$difference" -v t="$TOLERANCE_DB" 'BEGIN { exit !(d + 0 <= -t) }'; then
        status=1
    fi
done
exit $status
