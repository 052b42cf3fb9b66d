#!/bin/bash
# A CTest entry: the host's editor on a display of its own (no DISPLAY, as scripts/run.sh runs on a
# machine without a desktop) pictures the whole factory skin, right after a program that ran
# without a display in the same Wine prefix. That program (regsvr32) sets the Wine session up for a
# screen of 1024 x 768, which a session keeps while it lasts: an editor joining it got a window
# clamped to that screen, and a cropped picture. The prefix is a new one of the test's own, whose
# session outlives its last program by a few seconds (as Wine's sessions do, 3 s by default), so the
# editor starts while it lasts. Without a picture to take, the editor ends at once with a word.
# usage: EditorOnItsOwnDisplay.sh <checkout> <build folder>
set -uo pipefail
root=$1
build=$2
source "$root/scripts/env.sh"
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
unset DISPLAY
trap '"$WINESERVER" -k 2>/dev/null; "$WINESERVER" -w; rm -rf "$work"' EXIT
export WEXEL_BUILD=$build

"$WINE" wineboot --init >/dev/null 2>&1 </dev/null
"$WINESERVER" -w
# Without a picture to take or a time to stay, the editor would wait on a display nobody sees for its
# window to be closed: it says what to do instead, in a line that starts as every failure of the
# host's does, and ends.
message=$(timeout 60 bash "$root/scripts/host.sh" editor "Vorlin's Quarvex" 2>&1 >/dev/null)
code=$?
case $code:$message in
    "1:QuarvexHost: "*"there is none (DISPLAY is not set)"*"--capture FILE.png"*) ;;
    *) echo "EditorOnItsOwnDisplay: without a display, exit code $code and \"$message\"" >&2; exit 1 ;;
esac
dll="$build/VL Quarvex DX.dll"
status=0
# Joining that session at once, the editor got no window; a few seconds later, a window clamped to
# the session's small screen.
for delay in 0 4; do
    "$WINESERVER" -p6
    if ! "$WINE" regsvr32 /s "$(winpath "$dll")" 2>/dev/null </dev/null; then
        echo "EditorOnItsOwnDisplay: regsvr32 refused $dll" >&2
        exit 1
    fi
    sleep "$delay"
    picture=$work/editor-$delay.png
    bash "$root/scripts/host.sh" editor "Vorlin's Quarvex" --seconds 1 --capture "$picture" || {
        status=1
        continue
    }
    mkdir -p "$build/tests/GUI"
    cp "$picture" "$build/tests/GUI/EditorOnItsOwnDisplay-$delay.png"
    python3 - "$picture" "$build/VL Quarvex DX data/Skins/default.xml" <<'EOF_SIZE' || status=1
import re, struct, sys
picture = open(sys.argv[1], 'rb').read()
width, height = struct.unpack('>II', picture[16:24])
skin = re.search(r"<LAYER_STACK width='(\d+)' height='(\d+)'", open(sys.argv[2]).read())
expected = (int(skin.group(1)), int(skin.group(2)))
print(f'editor picture {width} x {height}, factory skin {expected[0]} x {expected[1]}')
sys.exit(0 if (width, height) == expected else 1)
EOF_SIZE
done
exit "$status"
