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
if [ -z "${WEXEL_KEEP_DISPLAY:-}" ]; then
    # Xvfb picks a free display itself and writes its number once it accepts clients, so that two
    # runs on one machine never share one.
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 </dev/null &
    WEXEL_XVFB_PID=$!
    for _ in $(seq 300); do
        [ -s "$displayfile" ] && break
        kill -0 "$WEXEL_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    n=$(head -n1 "$displayfile")
    rm -f "$displayfile"
    if [ -z "$n" ] || ! kill -0 "$WEXEL_XVFB_PID" 2>/dev/null || [ ! -S "/tmp/.X11-unix/X$n" ]; then
        echo "wine-session: Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=:$n
fi
# The tests' locale, and with it Windows' locale and code page (Western European): the same on
# every machine, whatever its own.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    echo ">> creating the Wine prefix $WINEPREFIX"
    "$WINE" wineboot --init >/dev/null 2>&1 </dev/null || true
    "$WINESERVER" -w
fi
"$WINESERVER" -p >/dev/null 2>&1 </dev/null
"$WINE" cmd.exe /c echo warm >/dev/null 2>&1 </dev/null
# The desktop process likewise: the first program that makes a window would otherwise start it,
# and it would keep that program's output open (so CTest waits for the program) until the
# wineserver ends. Wine closes the desktop a second after the last program using it has ended, so
# a command shell of the session's own, reading a pipe nobody writes to, keeps it in use until the
# session ends.
wexel_desktop_keeper=$(mktemp -u "${TMPDIR:-/tmp}/wexel-desktop.XXXXXXXX")
mkfifo "$wexel_desktop_keeper"
"$WINE" cmd.exe <"$wexel_desktop_keeper" >/dev/null 2>&1 &
exec {wexel_desktop_keeper_fd}>"$wexel_desktop_keeper"
rm -f "$wexel_desktop_keeper"
"$WINE" explorer.exe /desktop >/dev/null 2>&1 </dev/null &
wexel_desktop_running() {
    local pid
    for pid in $(pgrep -f 'explorer.exe /desktop'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}
for _ in $(seq 100); do
    wexel_desktop_running && break
    sleep 0.1
done
sleep 1
wexel_end_wine_session() {
    exec {wexel_desktop_keeper_fd}>&-
    "$WINESERVER" -k 2>/dev/null || true
    [ -z "${WEXEL_XVFB_PID:-}" ] || kill "$WEXEL_XVFB_PID" 2>/dev/null || true
}
trap wexel_end_wine_session EXIT
