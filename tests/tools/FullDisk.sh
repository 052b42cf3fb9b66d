#!/bin/bash
# A CTest entry: the programs for users writing to a disk that is full. The disk is a tmpfs of
# 256 KiB mounted in a user and mount namespace of the test's own (unshare -rm: no privilege needed
# where the system lets users make namespaces; where it does not, the test is skipped). Each run
# fails with exit code 1 and one line that says the disk is full and what to do, keeps the old
# output, and leaves no temporary file beside it: QuarvexBench natively, and under Wine QuarvexBench
# and the host, in a Wine prefix of the test's own whose wineserver runs in the namespace (a server
# outside it would not see the disk).
# usage: FullDisk.sh <checkout> <QuarvexBench program> [<QuarvexHost.exe> <stand-in effect DLL> <its CLSID>]
set -uo pipefail
if [ -z "${WEXEL_FULL_DISK_INSIDE:-}" ]; then
    if ! unshare -rm true 2>/dev/null; then
        echo "FullDisk: skipped: this system lets no user make a namespace (unshare -rm), where the test mounts its small disk"
        exit 77
    fi
    WEXEL_FULL_DISK_INSIDE=1 exec unshare -rm bash "$0" "$@"
fi
root=$1
bench=$2
host=${3:-}
module=${4:-}
clsid=${5:-}
work=$(mktemp -d)
disk=$work/disk
mkdir "$disk"
mount -t tmpfs -o size=256k wexel-full-disk "$disk" || { echo "FullDisk: cannot mount a tmpfs on $disk" >&2; exit 1; }
status=0
complain() {
    echo "FullDisk: $*" >&2
    status=1
}
run=()
drive=
case $bench in
    *.exe)
        source "$root/scripts/env.sh"
        export WINEPREFIX=$work/prefix
        unset DISPLAY
        trap '"$WINESERVER" -k 2>/dev/null; "$WINESERVER" -w; umount "$disk"; rm -rf "$work"' EXIT
        "$WINE" wineboot --init >/dev/null 2>&1 </dev/null
        run=("$WINE")
        drive=Z:
        ;;
    *)
        trap 'umount "$disk"; rm -rf "$work"' EXIT
        ;;
esac
# expect_full <program name> <output> <arguments...>: the program refuses to go on with one line
# that the disk is full, and the old output is kept, alone.
expect_full() {
    local name=$1 out=$2 said code expected
    shift 2
    printf 'the old output' >"$disk/out.wav"
    said=$("${run[@]}" "$@" 2>&1 >/dev/null)
    code=$?
    said=${said//$'\r'/}
    expected="$name: cannot write $drive$out: the disk is full: make room on its drive, or write the file to another drive"
    [ "$code:$said" = "1:$expected" ] ||
        complain "$name ${*:2}: exit code $code and \"$said\", where 1 and \"$expected\" were expected"
    [ "$(cat "$disk/out.wav")" = 'the old output' ] || complain "$name ${*:2}: the old output was not kept"
    [ "$(cd "$disk" && echo *)" = out.wav ] || complain "$name ${*:2}: left $(cd "$disk" && echo *)"
}
"${run[@]}" "$bench" generate "$drive$work/in.wav" --seconds 3 >/dev/null || complain "QuarvexBench made no input"
expect_full QuarvexBench "$disk/out.wav" "$bench" generate "$drive$disk/out.wav" --seconds 3
expect_full QuarvexBench "$disk/out.wav" "$bench" process "$drive$work/in.wav" "$drive$disk/out.wav"
if [ -n "$host" ]; then
    "$WINE" regsvr32 /s "$(winpath "$module")" </dev/null || complain "regsvr32 refused $module"
    expect_full QuarvexHost "$disk/out.wav" "$host" process "$clsid" "$drive$work/in.wav" "$drive$disk/out.wav"
fi
[ $status = 1 ] || echo "FullDisk: a full disk is said as such, with what to do, and the old output is kept"
exit $status
