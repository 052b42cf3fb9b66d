# Source me: starts what programs of ours need to run under Wine, and stops it on exit.
#  - a Wine prefix of this build folder's own (created on first use, about 10 s), so that
#    several checkouts test at once without sharing a wineserver;
#  - an Xvfb display of its own (windows, clipboard and OpenGL need a display), with GLX, where
#    Wine's OpenGL is Mesa's software renderer;
#  - a fixed locale, so that Windows' code page and locale are the same on every machine;
#  - a persistent wineserver and desktop process, started with their output detached and warmed
#    up outside any test runner: Wine's helper processes would otherwise hold the runner's output
#    pipe open.
# Needs env.sh's variables and BUILD.
export WINEPREFIX=$BUILD/wineprefix
# The session is this shell's, declared so: a run of scripts/host.sh in the prefix joins it (its
# supervisor, tools/WineSupervisor, then ends its own program alone), where a run elsewhere starts a
# session of its own.
export WEXEL_WINE_SESSION=$WINEPREFIX
# Whatever the session started is ended when the shell that sourced it exits, on every path: a step
# that fails says what failed and why, and exits through the same end.
WEXEL_XVFB_PID= wexel_desktop_keeper_fd= wexel_wine_started=
wexel_end_wine_session() {
    [ -z "$wexel_desktop_keeper_fd" ] || exec {wexel_desktop_keeper_fd}>&-
    # Wine's programs first: ended after their display, each would say that its X connection broke.
    [ -z "$wexel_wine_started" ] || "$WINESERVER" -k 2>/dev/null || true
    [ -z "$WEXEL_XVFB_PID" ] || kill "$WEXEL_XVFB_PID" 2>/dev/null || true
}
trap wexel_end_wine_session EXIT
# wexel_session_step <what> <command...>: runs a step of the set-up with its output aside; a failure
# prints what failed, its exit code and the end of what it printed, and exits.
wexel_session_step() {
    local what=$1 log status=0
    shift
    log=$(mktemp)
    "$@" >"$log" 2>&1 </dev/null || status=$?
    if [ $status -ne 0 ]; then
        echo "wine-session: $what failed (exit code $status)${WINEPREFIX:+ in the Wine prefix $WINEPREFIX}" >&2
        tail -n 5 "$log" | sed 's/^/wine-session:   /' >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
}
if [ -z "${WINE:-}" ] || [ -z "${WINESERVER:-}" ]; then
    echo "wine-session: Wine is not installed (scripts/setup.sh installs it), or scripts/env.sh was not sourced" >&2
    exit 1
fi
if [ -z "${WEXEL_KEEP_DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || { echo "wine-session: Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
    # Xvfb picks a free display itself and writes its number once it accepts clients, so that two
    # runs on one machine never share one.
    displayfile=$(mktemp)
    xvfblog=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp 3>"$displayfile" >"$xvfblog" 2>&1 </dev/null &
    WEXEL_XVFB_PID=$!
    for _ in $(seq 300); do
        [ -s "$displayfile" ] && break
        kill -0 "$WEXEL_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    n=$(head -n1 "$displayfile")
    rm -f "$displayfile"
    if [ -z "$n" ] || ! kill -0 "$WEXEL_XVFB_PID" 2>/dev/null || [ ! -S "/tmp/.X11-unix/X$n" ]; then
        echo "wine-session: Xvfb did not start:" >&2
        tail -n 5 "$xvfblog" | sed 's/^/wine-session:   /' >&2
        rm -f "$xvfblog"
        exit 1
    fi
    rm -f "$xvfblog"
    export DISPLAY=:$n
fi
# The tests' locale, and with it Windows' locale and code page (Western European): the same on
# every machine, whatever its own.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
wexel_wine_started=1
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    echo ">> creating the Wine prefix $WINEPREFIX"
    "$WINE" wineboot --init >/dev/null 2>&1 </dev/null || true
    wexel_session_step "waiting for the creation of the Wine prefix" "$WINESERVER" -w
    [ -e "$WINEPREFIX/system.reg" ] || { echo "wine-session: Wine did not create the prefix $WINEPREFIX" >&2; exit 1; }
fi
# A wineserver of the prefix that already runs (another session's, or one still ending) ends a new
# one with exit code 2: the session uses that one.
wexel_start_wineserver() {
    local status=0
    "$WINESERVER" -p || status=$?
    [ $status -ne 2 ] || status=0
    return $status
}
wexel_session_step "starting the wineserver" wexel_start_wineserver
wexel_session_step "starting Wine (cmd.exe)" "$WINE" cmd.exe /c echo warm
# The desktop process likewise: the first program that makes a window would otherwise start it,
# and it would keep that program's output open (so CTest waits for the program) until the
# wineserver ends. Wine closes the desktop a second after the last program using it has ended, so
# a command shell of the session's own, reading a pipe nobody writes to, keeps it in use until the
# session ends.
wexel_desktop_keeper=$(mktemp -u "${TMPDIR:-/tmp}/wexel-desktop.XXXXXXXX")
wexel_session_step "making the desktop keeper's pipe" mkfifo "$wexel_desktop_keeper"
"$WINE" cmd.exe <"$wexel_desktop_keeper" >/dev/null 2>&1 &
exec {wexel_desktop_keeper_fd}>"$wexel_desktop_keeper"
rm -f "$wexel_desktop_keeper"
"$WINE" explorer.exe /desktop >/dev/null 2>&1 </dev/null &
wexel_desktop_running() {
    local pid
    for pid in $(pgrep -f 'explorer.exe /desktop'); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}
for _ in $(seq 100); do
    wexel_desktop_running && break
    sleep 0.1
done
sleep 1
