#!/bin/bash
# Fails when a DLL imports anything but the Windows system DLLs: the plug-in's libraries and
# runtimes are linked statically, so that a host loads each DLL on its own.
set -euo pipefail
SYSTEM='^(ADVAPI32|KERNEL32|msvcrt|ole32|OLEAUT32|SHELL32|SHLWAPI|USER32|GDI32|MSIMG32|WINMM|COMDLG32|COMCTL32|OPENGL32|GLU32|UxTheme|dwmapi)\.dll$'
status=0
for dll in "$@"; do
    imports=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p')
    [ -n "$imports" ] || { echo "$dll: no imports listed" >&2; status=1; }
    for name in $imports; do
        if ! [[ $name =~ $SYSTEM ]]; then
            echo "$dll imports $name" >&2
            status=1
        fi
    done
    echo "$(basename "$dll"): $(echo $imports)"
done
exit $status
