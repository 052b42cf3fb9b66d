#!/bin/bash
# A CTest entry: runs every example of README.md fenced as ```sh, as written, one after the other
# from the top folder of the checkout, on what scripts/run.sh leaves (both DLLs registered in the
# Wine prefix, the demo's input in build/demo), and checks that each example that sets the plug-in
# changes the sound. Examples fenced as ```bash are shown and not run here: the two main commands, the
# validator (its own entries Validate.*) and the benchmark.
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
generated=$(bash scripts/host.sh --tool QuarvexBench generate build/demo/demo-in.wav --seconds 5) || exit 1
# What it made, said in words.
case $generated in
    "wrote build/demo/demo-in.wav: 5 s of the test signal, stereo, 44100 Hz, 32-bit float") ;;
    *) echo "ReadmeExamples: generate said \"$generated\"" >&2; exit 1 ;;
esac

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
# Every example that sets the plug-in (parameters, envelopes, a preset or a state) changes the sound
# audibly and beyond its level: over the input's length, what is left of the output once the best
# copy of the input at one gain is taken away holds at least 1 % of its energy.
python3 - "$examples"/*.sh <<'EOF_AUDIBLE' || status=1
import array, shlex, sys

def samples(path):
    data = open(path, 'rb').read()
    at, tag, bits = 12, None, None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], int.from_bytes(data[at + 4:at + 8], 'little')
        if kind == b'fmt ':
            tag = int.from_bytes(data[at + 8:at + 10], 'little')
            bits = int.from_bytes(data[at + 22:at + 24], 'little')
            if tag == 0xFFFE:
                tag = int.from_bytes(data[at + 32:at + 34], 'little')
        elif kind == b'data':
            values = array.array('f' if tag == 3 else 'h' if bits == 16 else 'B')
            values.frombytes(data[at + 8:at + 8 + size - size % values.itemsize])
            return values
        at += 8 + size + (size & 1)
    raise SystemExit(path + ': no data chunk')

failed = False
for example in sys.argv[1:]:
    for line in open(example).read().replace('\\\n', ' ').splitlines():
        words = shlex.split(line)
        if words[:3] != ['bash', 'scripts/host.sh', 'process'] or not any(
                w in words for w in ('--param', '--envelope', '--preset', '--load-state')):
            continue
        source, output = samples(words[4]), samples(words[5])
        n = min(len(source), len(output))
        cross = sum(source[k] * output[k] for k in range(n))
        power = sum(source[k] * source[k] for k in range(n)) or 1.0
        energy = sum(output[k] * output[k] for k in range(n)) or 1.0
        gain = cross / power
        residual = sum((output[k] - gain * source[k]) ** 2 for k in range(n)) / energy
        verdict = 'changes the sound' if residual >= 0.01 else 'FAILED: does not change the sound audibly'
        print('== %s: %s (%.1f %% of the output is not the input at one gain)' % (words[5], verdict, 100 * residual))
        failed = failed or residual < 0.01
sys.exit(1 if failed else 0)
EOF_AUDIBLE
exit $status
