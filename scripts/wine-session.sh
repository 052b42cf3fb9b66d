# Source me: starts what programs of ours need to run under Wine, and stops it on exit.
#  - a Wine prefix of this build folder's own (created on first use, about 10 s), so that
#    several checkouts test at once without sharing a wineserver;
#  - an Xvfb display of its own (windows, clipboard and OpenGL need a display);
#  - a persistent wineserver, started with its output detached and warmed up outside any test
#    runner: Wine's helper processes would otherwise hold the runner's output pipe open.
# Needs env.sh's variables and BUILD.
export WINEPREFIX=$BUILD/wineprefix
if [ -z "${WEXEL_KEEP_DISPLAY:-}" ]; then
    n=90
    while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    WEXEL_XVFB_PID=$!
    for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    export DISPLAY=:$n
fi
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    echo ">> creating the Wine prefix $WINEPREFIX"
    "$WINE" wineboot --init >/dev/null 2>&1 </dev/null || true
    "$WINESERVER" -w
fi
"$WINESERVER" -p >/dev/null 2>&1 </dev/null
"$WINE" cmd.exe /c echo warm >/dev/null 2>&1 </dev/null
wexel_end_wine_session() {
    "$WINESERVER" -k 2>/dev/null || true
    [ -z "${WEXEL_XVFB_PID:-}" ] || kill "$WEXEL_XVFB_PID" 2>/dev/null || true
}
trap wexel_end_wine_session EXIT
