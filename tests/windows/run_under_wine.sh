#!/bin/bash
# Runs a Windows test program under Wine in the run's private prefix; also starts and ends that prefix.
# Usage: run_under_wine.sh --start <prefix>
#        run_under_wine.sh <prefix> <DLL folders, colon-separated> <Qt platform or none> <program.exe> [arguments]
#        run_under_wine.sh --end <prefix>
set -u
source "$(dirname "$0")/../support/wine.sh"
case ${1:-} in
--start)
    start_wine_prefix "$2" || exit
    # The test programs' temporary folders lie on Z:, the drive of the build tree: a test
    # that makes one its current folder before Qt starts must still find the offscreen
    # screen's file by its path from the root, which Qt's platform options cannot give with
    # a drive letter, as they are split at colons. The prefix's default is on C:.
    mkdir -p "$2/test-temp"
    for variable in TEMP TMP; do
        "$wine" reg add 'HKCU\Environment' /v "$variable" /t REG_SZ /d "$(windows_path "$2/test-temp")" /f \
            >/dev/null 2>&1 || { echo "cannot set $variable in the prefix $2" >&2; exit 1; }
    done
    "$wineserver" --wait
    exit
    ;;
--end)
    end_wine_prefix "$2"
    rm -rf "$2"
    exit 0
    ;;
esac

[ $# -ge 4 ] || { echo "usage: $0 <prefix> <DLL folders> <platform> <program.exe> [arguments]" >&2; exit 2; }
WINEPREFIX=$1
export WINEPREFIX
[ -d "$WINEPREFIX/drive_c" ] || { echo "no Wine prefix at $WINEPREFIX: run the wine_prefix_start test first" >&2; exit 2; }
wine_dll_path "$2"
wine_qt_platform "$3"
shift 3
# No window of the test programs needs a display; Wine must not reach for one.
unset DISPLAY WAYLAND_DISPLAY
# The programs find their files relative to the folder they run in, as on Linux.
exec "$wine" "$@"
