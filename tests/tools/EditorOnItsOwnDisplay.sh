#!/bin/bash
# A CTest entry: the host's editor on a display of its own (no DISPLAY, as scripts/run.sh runs on a
# machine without a desktop) pictures the whole factory skin, right after a program that ran
# without a display in the same Wine prefix. That program (regsvr32) sets the Wine session up for a
# screen of 1024 x 768, which a session keeps while it lasts: an editor joining it got a window
# clamped to that screen, and a cropped picture. The prefix is a new one of the test's own, whose
# session outlives its last program by a few seconds (as Wine's sessions do, 3 s by default), so the
# editor starts while it lasts. Before that, what the editor says without a display it can use: a
# mistake on the command line first, then, without a picture to take or with a DISPLAY that no X
# server serves, what to do; and, while a Wine program that no run started runs in the prefix
# (which the editor waits for, to start a session of its own), Ctrl-C in the wait, which ends that
# run alone. The editor's run starts its own session once the other one ended, whether that ended
# at once or a few seconds later.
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
dll="$build/VL Quarvex DX.dll"
register() {
    "$WINE" regsvr32 /s "$(winpath "$dll")" 2>/dev/null </dev/null && return
    echo "EditorOnItsOwnDisplay: regsvr32 refused $dll" >&2
    exit 1
}
register
# The session that regsvr32 began, which no run started, ends (the runs below would wait for it).
"$WINESERVER" -w
# expect_failure <exit code> <what the line says> <arguments of host.sh...>: the run fails with that
# exit code and one line, which starts as every failure of the host's does.
expect_failure() {
    local code=$1 expected=$2 message status
    shift 2
    message=$(timeout 60 bash "$root/scripts/host.sh" "$@" 2>&1 >/dev/null)
    status=$?
    case $status:$message in
        "$code:QuarvexHost: "*"$expected"*) ;;
        *) echo "EditorOnItsOwnDisplay: host.sh $*${DISPLAY:+ on DISPLAY=$DISPLAY}: exit code $status and" \
                "\"$message\", not $code and \"$expected\"" >&2
           exit 1 ;;
    esac
    [ "$(printf '%s\n' "$message" | wc -l)" = 1 ] || { echo "EditorOnItsOwnDisplay: more than one line: $message" >&2; exit 1; }
}
# A mistake on the command line is said before anything about the display.
expect_failure 2 "editor needs <plugin>" editor
# Without a picture to take or a time to stay, the editor would wait on a display nobody sees for its
# window to be closed: it says what to do instead.
expect_failure 1 "there is none (DISPLAY is not set): set DISPLAY to your X display (for example DISPLAY=:0), or give --capture FILE.png" \
    editor "Vorlin's Quarvex"
# A display that no X server serves: what DISPLAY names, and what to do.
for n in $(seq 500 599); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
DISPLAY=:$n expect_failure 1 "Wine cannot open the X display that DISPLAY=:$n names: start its X server, set DISPLAY to a running one, or unset DISPLAY and give --capture FILE.png" \
    editor "Vorlin's Quarvex" --seconds 0
expect_failure 2 "the picture a?b.png holds '?', which no Windows file name holds" \
    editor "Vorlin's Quarvex" --capture 'a?b.png'
expect_failure 2 "--seconds needs a number of seconds from 0 to 86400, not \"-1\"" editor "Vorlin's Quarvex" --seconds -1
expect_failure 2 "--capture needs a value" editor "Vorlin's Quarvex" --capture
# A program that no run started: a command shell that reads a pipe the test holds.
mkfifo "$work/keeper"
"$WINE" cmd.exe <"$work/keeper" >/dev/null 2>&1 &
other=$!
exec 5>"$work/keeper"
# In a process group of its own, as a terminal's foreground job.
set -m
bash "$root/scripts/host.sh" editor "Vorlin's Quarvex" --capture "$work/waited.png" 2>"$work/waited.txt" &
host=$!
set +m
for ((waited = 0; waited < 600; ++waited)); do
    grep -q '^>> waiting' "$work/waited.txt" && break
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
done
kill -INT -- "-$host" 2>/dev/null
for ((waited = 0; waited < 600; ++waited)); do
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$host" 2>/dev/null && kill -KILL -- "-$host"
wait "$host"
code=$?
expected="QuarvexHost: stopped by an interrupt before it began: every file is left as it was"
if [ "$code:$(tail -n1 "$work/waited.txt")" != "130:$expected" ] || [ "$(wc -l <"$work/waited.txt")" != 2 ]; then
    echo "EditorOnItsOwnDisplay: Ctrl-C while the editor waited: exit code $code and \"$(cat "$work/waited.txt")\"," \
         "not 130, the wait's line and \"$expected\"" >&2
    exit 1
fi
kill -0 "$other" 2>/dev/null || { echo "EditorOnItsOwnDisplay: Ctrl-C while the editor waited ended another run's program" >&2; exit 1; }
exec 5>&-
wait "$other"
"$WINESERVER" -w
status=0
# Joining that session at once, the editor once got no window; a few seconds later, a window clamped
# to the session's small screen.
for delay in 0 4; do
    "$WINESERVER" -p6
    register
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
